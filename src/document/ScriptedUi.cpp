/*
 * Implements the scripted UI. Each call appends what it was told or asked to the matching record,
 * and calls that need an answer pop the front of their queue, so answers are consumed in call
 * order. Empty queues give fixed answers: yes for AskYesNo, Discard for AskSaveChanges, and a
 * cancel for the file and Kaiser beta dialogs. All three message kinds land in the one messages
 * vector and, when echo is set, are printed one per line as they arrive.
 */
#include "document/ScriptedUi.h"

void CScriptedUi::ShowMessage(const std::string& text, MessageIcon icon) {
    messages.push_back({text, icon});
    if (echo) *echo << text << "\n";
}

void CScriptedUi::ShowFirNotice(const std::string& text) {
    // A FIR notice is stored with no icon and no caption, and with firNotice set.
    messages.push_back({text, MessageIcon::None, {}, true});
    if (echo) *echo << text << "\n";
}

void CScriptedUi::ShowCaptionedMessage(const std::string& caption, const std::string& text,
                                       MessageIcon icon) {
    messages.push_back({text, icon, caption});
    if (echo) *echo << text << "\n";
}

bool CScriptedUi::AskYesNo(const std::string& text) {
    questions.push_back(text);
    // An empty queue answers yes.
    if (yesNoAnswers.empty()) return true;
    const bool answer = yesNoAnswers.front();
    yesNoAnswers.pop_front();
    return answer;
}

SaveChoice CScriptedUi::AskSaveChanges(const std::string& text) {
    saveChangesAsked.push_back(text);
    if (saveChangesAnswers.empty()) return SaveChoice::Discard;
    const SaveChoice answer = saveChangesAnswers.front();
    saveChangesAnswers.pop_front();
    return answer;
}

std::optional<std::string> CScriptedUi::AskSaveFileName(const std::string& title,
                                                        const std::string& filter) {
    fileDialogs.push_back(title + "|" + filter);
    if (fileAnswers.empty()) return std::nullopt;
    auto answer = fileAnswers.front();
    fileAnswers.pop_front();
    return answer;
}

// Open dialogs share the save dialog's answer queue and record, so a test puts every file answer,
// in order, into fileAnswers.
std::optional<std::string> CScriptedUi::AskOpenFileName(const std::string& title,
                                                        const std::string& filter) {
    return AskSaveFileName(title, filter);
}

std::optional<std::string> CScriptedUi::AskOpenFileNameIn(const std::string& title,
                                                          const std::string& filter,
                                                          const std::string& folder) {
    openFolders.push_back(folder);
    return AskOpenFileName(title, filter);
}

bool CScriptedUi::OpenWithSystem(const std::string& pathOrUrl) {
    opened.push_back(pathOrUrl);
    return openSucceeds;
}

bool CScriptedUi::StartProgram(const std::string& program) {
    started.push_back(program);
    return startSucceeds;
}

std::optional<int> CScriptedUi::AskKaiserBeta(int current) {
    // Records the value the dialog was opened with before it answers.
    kaiserBetaAsked.push_back(current);
    if (kaiserBetaAnswers.empty()) return std::nullopt;
    const auto answer = kaiserBetaAnswers.front();
    kaiserBetaAnswers.pop_front();
    return answer;
}

std::vector<std::string> CScriptedUi::MessageTexts() const {
    std::vector<std::string> texts;
    for (const auto& m : messages) texts.push_back(m.text);
    return texts;
}

// Empties the records but not the answer queues, openFolders or kaiserBetaAsked.
void CScriptedUi::Clear() {
    messages.clear();
    questions.clear();
    saveChangesAsked.clear();
    fileDialogs.clear();
    opened.clear();
    started.clear();
}
