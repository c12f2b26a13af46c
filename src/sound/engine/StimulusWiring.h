#pragma once

#include <string>
#include <vector>

class IDocumentUi;
class ISoundCard;

// The inputs among `analysed` (1 or 2) that hear none of the card's outputs, so that a stimulus
// the instrument plays cannot come back to them; empty when every one does or the card cannot
// tell (ISoundCard::FeedOfInput).
std::vector<int> InputsWithoutStimulus(const ISoundCard& card, const std::vector<int>& analysed);

// An instrument that plays its own stimulus and analyses `analysed` calls this at its start,
// before it measures: when the card's wiring keeps the stimulus from one of them, the warning
// (sndmsg::kNoStimulusBack with the wiring's words) is shown. The measurement still runs (the
// user may mean it). True when the warning was shown.
bool WarnStimulusNotCarried(IDocumentUi& ui, const ISoundCard& card,
                            const std::vector<int>& analysed);
