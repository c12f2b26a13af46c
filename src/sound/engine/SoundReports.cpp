/*
 * Builds the sound card's failure messages and shows them through the document's user interface.
 * Each message appends the card's LastError reason on its own line when there is one.
 */
#include "sound/engine/SoundReports.h"

#include "document/DocumentUi.h"
#include "sound/engine/SoundCard.h"
#include "sound/engine/SoundMessages.h"

#include <string>

void ReportNoSoundCard(IDocumentUi& ui) {
    ui.ShowMessage(std::string(sndmsg::kNoSoundCard) + "\n" + sndmsg::kVirtualCardHint,
                   MessageIcon::Error);
}

std::string WithCardReason(const char* text, const ISoundCard& card) {
    std::string line = text;
    // An empty reason leaves the text unchanged, with no trailing newline.
    const std::string why = card.LastError();
    if (!why.empty()) line += "\n" + why;
    return line;
}

void ReportOpenFailure(IDocumentUi& ui, const ISoundCard& card) {
    ui.ShowMessage(WithCardReason(sndmsg::kOpenFailed, card), MessageIcon::Error);
}

// Shows two separate messages in order: the start failure with the reason, then the text that asks
// to end the measurement.
void ReportOpenFailureAsStart(IDocumentUi& ui, const ISoundCard& card) {
    ui.ShowMessage(WithCardReason(sndmsg::kStartFailed, card));
    ui.ShowMessage(sndmsg::kMeasuring);
}

std::string InputDeviceText(ISoundCard& card) {
    WaveInCaps caps;
    // Returns empty when the card has no input device, leaving callers to leave out the line.
    if (card.GetInDevCaps(caps) != mmres::NoError) return {};
    return "ID#" + std::to_string(caps.id) + ":" + caps.name;
}

const char* StartResultText(int result) {
    switch (result) {
    case mmres::InvalHandle:
        return sndmsg::kStartInvalHandle;
    case mmres::NoDriver:
        return sndmsg::kStartNoDriver;
    case mmres::NoMem:
        return sndmsg::kStartNoMem;
    default:
        // Other result codes have no name, so callers show nothing after the start failure.
        return nullptr;
    }
}
