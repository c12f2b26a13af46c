/*
 * Finds which analysed inputs hear none of the card's outputs. When at least one is missing, it
 * shows a single warning that lists each missing input's wiring in the card's own words.
 */
#include "sound/engine/StimulusWiring.h"

#include "document/DocumentUi.h"
#include "sound/engine/SoundCard.h"
#include "sound/engine/SoundMessages.h"

std::vector<int> InputsWithoutStimulus(const ISoundCard& card, const std::vector<int>& analysed) {
    std::vector<int> missing;
    for (int input : analysed)
        if (card.FeedOfInput(input) == ISoundCard::InputFeed::None) missing.push_back(input);
    return missing;
}

bool WarnStimulusNotCarried(IDocumentUi& ui, const ISoundCard& card,
                            const std::vector<int>& analysed) {
    const std::vector<int> missing = InputsWithoutStimulus(card, analysed);
    if (missing.empty()) return false;
    std::string wiring;
    // The first feed text goes in bare and each later one after ", ", so two missing inputs read
    // "text1, text2".
    for (int input : missing) wiring += (wiring.empty() ? "" : ", ") + card.FeedText(input);
    ui.ShowMessage(std::string(sndmsg::kNoStimulusBack1) + wiring + sndmsg::kNoStimulusBack2,
                   MessageIcon::Warning);
    return true;
}
