#pragma once

#include <cstdint>
#include <memory>

class CKymoDoc;

// A recording set aside while an instrument borrows the document's wave format for its own
// display (the oscilloscope and the signal generator): the image with its header and the display
// state it was shown with. The format fields are not copied: putting the image back reads them
// from its header again, as opening it did.
struct HeldWave {
    std::unique_ptr<std::uint8_t[]> image;
    int imageSize = 0;
    int kind = 0, request = 0, channels = 0; // disp_mode1, disp_mode0, disp_mode3
    int points = 0;
    float dt = 0.0f;
    bool replaced = false;
};
