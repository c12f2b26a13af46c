/*
 * Holds the coefficients to send and drives the serial exchange with the board. Loading or
 * preloading sets the values and the FIR or IIR kind and reports their count in m_status. Tx
 * writes each value's text line and, with the echo check, reads the board's echo back and compares
 * it; Run is accepted only after a complete Tx. Each handler keeps a wait cursor up while it runs,
 * and a guard closes the line on every return after it opened.
 */
#include "transfer/CoefTransfer.h"

#include "document/DocumentUi.h"
#include "filters/CoefFile.h"
#include "transfer/CoefLines.h"
#include "transfer/SerialLine.h"
#include "transfer/TransferMessages.h"
#include "transfer/TransferNames.h"

#include <algorithm>
#include <cstdio>

namespace {

// One of the transfer's texts with its numbers and names (ints, doubles, C strings).
template <class... Args> std::string Printf(const char* format, Args... args) {
    // Output longer than 511 characters is truncated by snprintf.
    char text[512];
    std::snprintf(text, sizeof text, format, args...);
    return text;
}

// The wait cursor while a handler talks to the board.
struct WaitCursor {
    explicit WaitCursor(IDocumentUi& u) : ui(u) { ui.SetWaitCursor(true); }
    // Restores the cursor on every return path of the handler.
    ~WaitCursor() { ui.SetWaitCursor(false); }
    IDocumentUi& ui;
};

// Closes the line when the handler returns.
struct OpenLine {
    ISerialLine& line;
    // Closes the line on destruction, so each early return after a successful Open still closes
    // it.
    ~OpenLine() { line.Close(); }
};

} // namespace

std::string DefaultSerialDevice(int index) {
    // Index 0 gives "/dev/ttyS0" while the status calls it "COM1".
    return "/dev/ttyS" + std::to_string(index);
}

CCoefTransfer::CCoefTransfer(IDocumentUi& ui, const TransferSettings& settings)
    : m_ui(ui), m_settings(settings), m_status(xfermsg::kWelcome) {
    // Stored settings go through the setters, so out-of-range indexes are clamped and the default
    // device is chosen.
    SetPort(settings.comPort);
    SetBaudIndex(settings.baudIndex);
    SetFormat(settings.coefFormat);
}

void CCoefTransfer::SetPort(int index, const std::string& device) {
    m_settings.comPort = std::clamp(index, 0, transferlimits::kPorts - 1);
    // The name is 1-based: index 1 becomes "COM2"; a named device replaces both the device opened
    // and this name.
    m_portName = "COM" + std::to_string(m_settings.comPort + 1);
    m_device = device.empty() ? DefaultSerialDevice(m_settings.comPort) : device;
    if (!device.empty()) m_portName = device;
}

void CCoefTransfer::SetBaudIndex(int index) {
    m_settings.baudIndex = std::clamp(index, 0, transferlimits::kBaudRates - 1);
}

void CCoefTransfer::SetFormat(int format) {
    m_settings.coefFormat = std::clamp(format, 0, coefformat::Count - 1);
}

std::string CCoefTransfer::BaudText() const {
    return std::to_string(BaudRateOfIndex(m_settings.baudIndex));
}

void CCoefTransfer::ShowCount(int readerCount) {
    if (m_bFirFile) {
        const int n = Count();
        m_status =
            Printf(n > transferlimits::kMaxFirTaps ? xfermsg::kFirTapsOver : xfermsg::kFirTaps, n);
    } else if (Count() > transferlimits::kMaxIirValues) {
        m_status = Printf(xfermsg::kIirSectionsOver, readerCount);
    } else {
        m_status = Printf(xfermsg::kIirSections, readerCount, Count());
    }
}

void CCoefTransfer::ShowStartStatus() {
    ShowCount(m_bFirFile ? Count() : Count() / 3);
}

void CCoefTransfer::Preload(bool fir, const std::vector<double>& values) {
    m_bFirFile = fir;
    m_values = values;
    m_bFileLoaded = true;
    ShowCount(fir ? Count() : Count() / 3);
}

int CCoefTransfer::LoadFile(const std::string& path) {
    CoefFileHeader header;
    std::vector<double> values;
    // A negative section type counts as a read failure; clearing the loaded flag makes Tx refuse
    // to send.
    if (!CoefFile(m_ui).ReadFirFile(path, header, values) || header.sectionType < 0) {
        m_status = xfermsg::kReadError;
        m_bFileLoaded = false;
        return 0;
    }
    // Section type 1 is FIR, and any other non-negative type is IIR.
    m_bFirFile = header.sectionType == 1;
    // IIR: every section read goes out with its six values, also when the file's order is odd.
    m_values = std::move(values);
    m_bFileLoaded = true;
    ShowCount(m_bFirFile ? Count() : Count() / 3);
    return 1;
}

std::vector<std::string> CCoefTransfer::Lines() const {
    // One scale is computed from all values, so every line uses the same s.
    const double s = CoefScale(m_bFirFile, m_settings.coefFormat, m_values);
    std::vector<std::string> lines;
    for (double v : m_values) lines.push_back(CoefLine(m_settings.coefFormat, v, s));
    return lines;
}

std::string CCoefTransfer::Format(const char* text, int count, const std::string& last) const {
    // Texts without the last echo's %s ignore the surplus argument.
    char out[512];
    std::snprintf(out, sizeof out, text, m_portName.c_str(), BaudText().c_str(), count,
                  last.c_str());
    return out;
}

int CCoefTransfer::OnTx(ISerialLine& line) {
    // Without values only a message appears, and the line is never opened.
    if (!m_bFileLoaded) {
        m_ui.ShowMessage(xfermsg::kNoFile);
        return 0;
    }
    const WaitCursor cursor(m_ui);
    if (!line.Open(m_device, BaudRateOfIndex(m_settings.baudIndex))) {
        m_ui.ShowMessage(xfermsg::kCannotOpen);
        return 0;
    }
    OpenLine open{line};
    const int format = m_settings.coefFormat;
    // These warnings only inform; sending goes on. FIR values above 1 are rescaled, and IIR values
    // above 1 in "1_15型" or "1_31型" get a hint about the halved formats.
    if (format != coefformat::Float) {
        const double m = CoefPeak(m_values);
        if (m > 1.0 && m_bFirFile) m_ui.ShowMessage(Printf(xfermsg::kFirNormalised, m));
        if (m > 1.0 && !m_bFirFile && (format == coefformat::Q15 || format == coefformat::Q31))
            m_ui.ShowMessage(Printf(xfermsg::kIirTooLarge, m));
    }
    const std::vector<std::string> lines = Lines();
    const std::vector<int> limited = LimitedCoefIndexes(m_bFirFile, format, m_values);
    if (!limited.empty()) {
        std::string text = Printf(xfermsg::kLimited, CoefFormatName(format));
        for (int i : limited) {
            // Each line ends in LF; the substring drops it for the message.
            const std::string& sent = lines[static_cast<std::size_t>(i)];
            text += Printf(xfermsg::kLimitedValue, i + 1, m_values[static_cast<std::size_t>(i)],
                           sent.substr(0, sent.size() - 1).c_str());
        }
        m_ui.ShowMessage(text);
    }
    std::string echo;
    int confirmed = 0;
    for (const std::string& text : lines) {
        // Writes at most kLineBytes bytes of a line and stops right after its LF.
        for (std::size_t i = 0; i < text.size() && i < transferlimits::kLineBytes; ++i) {
            if (!line.WriteByte(static_cast<std::uint8_t>(text[i]))) {
                m_ui.ShowMessage(xfermsg::kCannotSend);
                return 0;
            }
            if (text[i] == '\n') break;
        }
        // The echo is read up to LF or kLineBytes bytes and compared with the whole line, LF
        // included.
        if (m_bEchoCheck) {
            echo.clear();
            for (int n = 0; n < transferlimits::kLineBytes; ++n) {
                std::uint8_t b = 0;
                const ISerialLine::Read r = line.ReadByte(b);
                if (r == ISerialLine::Read::Error) {
                    m_ui.ShowMessage(xfermsg::kCannotReceive);
                    return 0;
                }
                if (r == ISerialLine::Read::Timeout) {
                    // The timeout status reports how many lines were confirmed before it.
                    m_status = Format(xfermsg::kTimeoutStatus, confirmed);
                    m_ui.ShowMessage(xfermsg::kLineFault);
                    return 0;
                }
                echo.push_back(static_cast<char>(b));
                if (b == '\n') break;
            }
            // A mismatched echo ends the loop without counting that line, so the failure status
            // follows.
            if (echo != text) break;
        }
        // Without the echo check, every line written counts as confirmed.
        ++confirmed;
    }
    // With 10 values and a mismatch on the fourth, confirmed is 3, so the failure status shows 3.
    // With no values, 0 equals Count() and the transfer reports success.
    if (confirmed == Count()) {
        m_status = m_bEchoCheck ? Format(xfermsg::kCompleteStatus, Count(), echo)
                                : Format(xfermsg::kMaybeStatus, Count());
        m_bSent = true;
        return 1;
    }
    m_status = Format(xfermsg::kFailureStatus, confirmed);
    return 0;
}

int CCoefTransfer::OnRun(ISerialLine& line) {
    // Cleared before opening, so a failed Run also needs a new Tx.
    if (!m_bSent) {
        m_ui.ShowMessage(xfermsg::kNotSent);
        return 0;
    }
    m_bSent = false;
    const WaitCursor cursor(m_ui);
    if (!line.Open(m_device, BaudRateOfIndex(m_settings.baudIndex))) {
        m_ui.ShowMessage(xfermsg::kRunOpen);
        return 0;
    }
    OpenLine open{line};
    // A single CR is the start command.
    if (!line.WriteByte('\r')) {
        m_ui.ShowMessage(xfermsg::kRunWrite);
        return 0;
    }
    if (m_bEchoCheck) {
        // Waits for the board's CR and ignores other bytes, reading at most kLineBytes bytes.
        for (int n = 0; n < transferlimits::kLineBytes; ++n) {
            std::uint8_t b = 0;
            const ISerialLine::Read r = line.ReadByte(b);
            if (r == ISerialLine::Read::Error) {
                m_ui.ShowMessage(xfermsg::kRunRead);
                return 0;
            }
            if (r == ISerialLine::Read::Timeout) {
                char text[256];
                std::snprintf(text, sizeof text, xfermsg::kRunTimeoutStatus, m_portName.c_str());
                m_status = text;
                m_ui.ShowMessage(xfermsg::kLineFault);
                return 0;
            }
            if (b == '\r') break;
        }
    }
    m_status = xfermsg::kRunStatus;
    return 1;
}
