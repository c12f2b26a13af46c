/*
 * Parses and dispatches sonalyx-cli command lines. Each sub-command adds itself to a
 * function-local registry, and CliCommands sorts that registry by name whenever it is asked for
 * it. RunCli matches the first one or two words to a registered command and answers the help forms
 * and group listings. Otherwise it builds a CliContext and a CliArgs from the words after the
 * command name and calls the command's run function. CliArgs keeps three views of the options:
 * positional words, a name-to-value map where a later repeat overwrites an earlier one, and an
 * ordered list that keeps every repeat. CliNumber, CliInt and the helpers built on them write one
 * line to ctx.err and return nothing when a value is bad.
 */
#include "cli/CliCommand.h"

#include "document/DocMessages.h"

#include <algorithm>
#include <cstdlib>
#include <new>

// Example: {"A", "--taps", "31", "--easy", "-o", "f.csv"} gives positional {A}, taps="31", easy=""
// and o="f.csv". "--name=value" splits at the first '='. A plain "--name" takes the next word
// unless that word is "-o" or another "--" option.
CliArgs::CliArgs(const std::vector<std::string>& words) {
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& w = words[i];
        // The size check makes a bare "--" a positional word. Single-dash words other than "-o"
        // are also positional.
        if (w.size() > 2 && w.compare(0, 2, "--") == 0) {
            std::string name = w.substr(2);
            std::string value;
            const auto eq = name.find('=');
            if (eq != std::string::npos) {
                value = name.substr(eq + 1);
                name = name.substr(0, eq);
            } else if (i + 1 < words.size() && words[i + 1] != "-o" &&
                       !(words[i + 1].size() > 2 && words[i + 1].compare(0, 2, "--") == 0)) {
                // Only "--" words and "-o" are refused as values, so a negative number such as
                // "--down -3" is taken as the value "-3".
                value = words[++i];
            }
            // The map keeps the last value of a repeated option, while m_ordered keeps every
            // occurrence in order.
            m_options[name] = value;
            m_ordered.emplace_back(name, value);
        } else if (w == "-o" && i + 1 < words.size()) {
            // "-o" takes the next word even if it begins with "--". A final "-o" with nothing
            // after it falls through to the positional branch.
            m_options["o"] = words[++i];
            m_ordered.emplace_back("o", m_options["o"]);
        } else {
            m_positional.push_back(w);
        }
    }
}

// A lone flag gives an empty string here, while an absent option gives nullopt. Callers rely on
// that difference.
std::optional<std::string> CliArgs::Get(const std::string& name) const {
    const auto it = m_options.find(name);
    if (it == m_options.end()) return std::nullopt;
    return it->second;
}

std::string CliArgs::GetOr(const std::string& name, const std::string& fallback) const {
    return Get(name).value_or(fallback);
}

namespace {
// A function-local static is built on first use, so registrations made from static initialisers in
// other files find it ready whatever order those files are initialised in.
std::vector<CliCommand>& Registry() {
    static std::vector<CliCommand> commands;
    return commands;
}
} // namespace

// It returns true only so that the registration macro can use the call to initialise a static
// bool.
bool RegisterCliCommand(CliCommand command) {
    Registry().push_back(std::move(command));
    return true;
}

// The vector is sorted in place on every call, so help listings and lookups see commands in
// alphabetical order of name.
const std::vector<CliCommand>& CliCommands() {
    auto& r = Registry();
    std::sort(r.begin(), r.end(),
              [](const CliCommand& a, const CliCommand& b) { return a.name < b.name; });
    return r;
}

// strtod must consume the whole text: "1e3" gives 1000, while "12abc" and a lone "--name" are
// refused with different messages.
std::optional<double> CliNumber(const CliArgs& args, const std::string& name, CliContext& ctx) {
    const auto text = args.Get(name);
    if (!text || text->empty()) {
        ctx.err << "--" << name << " needs a number\n";
        return std::nullopt;
    }
    char* end = nullptr;
    const double v = std::strtod(text->c_str(), &end);
    if (end == text->c_str() || *end != '\0') {
        ctx.err << "--" << name << ": not a number: " << *text << "\n";
        return std::nullopt;
    }
    return v;
}

// If --rate is absent, the function returns true and does not touch `rate`, so the caller's
// default stays.
bool CliToolRate(const CliArgs& args, int& rate, CliContext& ctx) {
    if (!args.Has("rate")) return true;
    const auto r = CliInt(args, "rate", ctx);
    if (!r) return false;
    if (*r != 44100 && *r != 48000 && *r != 96000) {
        ctx.err << "--rate: 44100, 48000 or 96000\n";
        return false;
    }
    rate = *r;
    return true;
}

std::optional<int> CliInt(const CliArgs& args, const std::string& name, CliContext& ctx) {
    const auto text = args.Get(name);
    if (!text || text->empty()) {
        ctx.err << "--" << name << " needs a whole number\n";
        return std::nullopt;
    }
    char* end = nullptr;
    const long v = std::strtol(text->c_str(), &end, 10);
    // The accepted range is -2147483647 to 2147483647. Trailing characters such as "10x" are
    // refused.
    if (end == text->c_str() || *end != '\0' || v < -2147483647L || v > 2147483647L) {
        ctx.err << "--" << name << ": not a whole number: " << *text << "\n";
        return std::nullopt;
    }
    return static_cast<int>(v);
}

// Every missing name is reported, not just the first. A one-letter name prints with one dash ("-o
// is required") and longer names with two.
bool CliRequire(const CliArgs& args, CliContext& ctx, std::initializer_list<const char*> names) {
    bool all = true;
    for (const char* name : names) {
        if (args.Has(name)) continue;
        ctx.err << (std::string(name).size() == 1 ? "-" : "--") << name << " is required\n";
        all = false;
    }
    return all;
}

std::optional<int> CliChannel(const CliArgs& args, CliContext& ctx) {
    // If --channel is absent the result is channel 1. If it is given it must be exactly 1 or 2.
    if (!args.Has("channel")) return 1;
    const auto c = CliInt(args, "channel", ctx);
    if (!c) return std::nullopt;
    if (*c != 1 && *c != 2) {
        ctx.err << "--channel: 1 or 2\n";
        return std::nullopt;
    }
    return c;
}

std::optional<int> CliDownExponent(const CliArgs& args, CliContext& ctx) {
    if (!args.Has("down")) return 0;
    const auto e = CliInt(args, "down", ctx);
    if (!e) return std::nullopt;
    if (*e < -6 || *e > 6) {
        ctx.err << "--down: an exponent E from 0 to 6, down-sampling by 2^E (-E means the "
                   "same)\n";
        return std::nullopt;
    }
    // The sign is dropped, so "--down -3" and "--down 3" both return 3.
    return *e < 0 ? -*e : *e;
}

namespace {

bool IsHelpWord(const std::string& w) {
    return w == "help" || w == "--help" || w == "-h";
}

// The commands whose first word is `group` ("live", "design"); empty when it names none.
std::vector<const CliCommand*> GroupCommands(const std::string& group) {
    std::vector<const CliCommand*> found;
    // The name must start with the group followed by a space, so group "design" matches "design
    // fir" but not a one-word "design" or "designer".
    for (const auto& c : CliCommands())
        if (c.name.size() > group.size() && c.name.compare(0, group.size() + 1, group + " ") == 0)
            found.push_back(&c);
    return found;
}

void PrintGroup(const std::string& group, const std::vector<const CliCommand*>& commands,
                std::ostream& to) {
    to << "usage: sonalyx-cli " << group << " COMMAND ...\n";
    for (const CliCommand* c : commands) to << "  sonalyx-cli " << c->usage << "\n";
}

// The command named by the first one or two words, and how many words it took.
const CliCommand* FindCommand(const std::vector<std::string>& words, std::size_t& used) {
    const auto& commands = CliCommands();
    // Two-word names are tried first, so "analyze delay" is chosen over a one-word "analyze"
    // command if both exist. `used` is set only when a match is found.
    if (words.size() >= 2) {
        const std::string two = words[0] + " " + words[1];
        for (const auto& c : commands)
            if (c.name == two) {
                used = 2;
                return &c;
            }
    }
    for (const auto& c : commands)
        if (!words.empty() && c.name == words[0]) {
            used = 1;
            return &c;
        }
    return nullptr;
}

} // namespace

// The checks run in a fixed order: no words, bare help, command help, group help or group error,
// unknown command, then the run itself. Help output goes to `out` with status Ok, and errors go to
// `err` with status Usage.
int RunCli(const std::vector<std::string>& words, std::ostream& out, std::ostream& err) {
    const auto& commands = CliCommands();
    auto usage = [&](std::ostream& to) {
        to << "usage: sonalyx-cli COMMAND ...   (help GROUP or GROUP --help: one group)\n";
        for (const auto& c : commands) to << "  sonalyx-cli " << c.usage << "\n";
    };
    if (words.empty()) {
        usage(err);
        return cliexit::Usage;
    }
    // "help", "help GROUP", "help COMMAND", "GROUP --help", "COMMAND --help".
    const bool helpFirst = IsHelpWord(words[0]);
    // The leading help word is dropped so that the remaining words resolve the same way as a
    // normal command line.
    const std::vector<std::string> named(words.begin() + (helpFirst ? 1 : 0), words.end());
    if (helpFirst && named.empty()) {
        usage(out);
        return cliexit::Ok;
    }
    std::size_t used = 0;
    const CliCommand* found = FindCommand(named, used);
    const auto groupCommands =
        named.empty() ? std::vector<const CliCommand*>{} : GroupCommands(named[0]);
    // A help word counts only when it comes right after the command's name words. Anywhere later
    // it reaches the command as an ordinary "help" option.
    const bool helpAfter = named.size() > used && (named[used] == "--help" || named[used] == "-h");
    if (found && (helpFirst || helpAfter)) {
        out << "usage: sonalyx-cli " << found->usage << "\n";
        return cliexit::Ok;
    }
    // This branch runs when the words name a group but no exact command. For example, "help
    // design" or "design --help" lists the group on `out`, while "design xyz" is reported as
    // unknown.
    if (!found && !groupCommands.empty()) {
        const bool groupHelp =
            helpFirst || (named.size() >= 2 && (named[1] == "--help" || named[1] == "-h"));
        if (groupHelp) {
            PrintGroup(named[0], groupCommands, out);
            return cliexit::Ok;
        }
        err << (named.size() >= 2 ? "unknown command: " + named[0] + " " + named[1]
                                  : "missing command after: " + named[0])
            << "\n";
        PrintGroup(named[0], groupCommands, err);
        return cliexit::Usage;
    }
    if (!found) {
        // named is not empty here: an empty `words` returned earlier, and a help word with nothing
        // after it returned earlier too.
        err << "unknown command: " << named[0] << "\n";
        usage(err);
        return cliexit::Usage;
    }
    CliContext ctx(out, err);
    // The command name's words are removed, so the command's CliArgs sees only its own arguments.
    const CliArgs args(
        std::vector<std::string>(named.begin() + static_cast<long>(used), named.end()));
    try {
        return found->run(args, ctx);
    } catch (const std::bad_alloc&) {
        err << msg::kAllocFailed << "\n";
        return cliexit::Failed;
    }
}
