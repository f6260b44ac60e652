#pragma once

// The four image lists of the tray. The main list also supplies the card, SIM and internet
// status icons; the other three are animated, and the notice icons blink through them.
enum class ImageList {
    Main,         // 0 no card, 1 card online, 2 no signal, 3 in service, 4 SIM problem,
                  // 5 SIM ready, 6 internet off, 7 card off, 8 SIM accepted, 9 SIM blocked
    NewSms,       // 4 frames
    IncomingCall, // 4 frames
    Internet,     // 3 frames
};

constexpr int ImageCount(ImageList list)
{
    switch (list) {
    case ImageList::Main:
        return 10;
    case ImageList::NewSms:
    case ImageList::IncomingCall:
        return 4;
    case ImageList::Internet:
        return 3;
    }
    return 0;
}
