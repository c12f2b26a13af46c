#pragma once

#include <string>

class IDocumentUi;
class ISoundCard;

// "サウンドカードがないのでは！！", with a second line on choosing the virtual card.
void ReportNoSoundCard(IDocumentUi& ui);
// A card that could not be opened: the message and the device's own reason.
void ReportOpenFailure(IDocumentUi& ui, const ISoundCard& card);
// The same for the spectrum analyzer, the correlation meter and the 3D spectrum, which report a
// device that did not open as a start that failed: "waveInStart_FALSE!!" (with the device's own
// reason on a second line when it gave one), then "測定中ですので終了させて下さい!".
void ReportOpenFailureAsStart(IDocumentUi& ui, const ISoundCard& card);
// The first line and, when the card gave one, its reason on a second line.
std::string WithCardReason(const char* text, const ISoundCard& card);
// The input device the card records from, as the audio panels show it: "ID#%u:%s" with the
// back-end's index of the device in use (0 for the virtual card) and its name; empty without an
// input.
std::string InputDeviceText(ISoundCard& card);
// The name of a failed waveInStart result the audio measurement shows after
// "waveInStart_FALSE!!": "MMSYSERR_INVALHANDLE!!", "MMSYSERR_NODRIVER!!" or "MMSYSERR_NOMEM!!"
// for results 5, 6 and 7; nullptr for any other result.
const char* StartResultText(int result);
