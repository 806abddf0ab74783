// The test window driven as a user drives it, for tests that judge the picture it draws.
#pragma once

#include "programs/Request.h"

#include <QImage>

#include <memory>
#include <string>

class TForm1;

namespace peer {

// One press of Disp: what the user types and picks. A field the window disables for the symbology must stay
// empty (or unticked) here, since a user could not fill it.
struct Request
{
    // Picked in CB01.
    programs::Symbology symbology = programs::Symbology::Jan;
    // Typed into Edit1, UTF-8.
    std::string data;
    // CHB1: the check character of Code 39, NW-7 and ITF.
    bool check = false;
    // Edit2: the Code 128 start set or the NW-7 start character.
    std::string start;
    // Edit3: the NW-7 stop character.
    std::string stop;
};

// The request as it would be typed, for messages and for replaying a failure by hand.
std::string Describe(const Request &request);

class WindowDriver
{
public:
    // Creates the window and shows it, so it starts with its first-showing defaults.
    WindowDriver();
    ~WindowDriver();
    WindowDriver(const WindowDriver &) = delete;
    WindowDriver &operator=(const WindowDriver &) = delete;

    // Picks the symbology in CB01 as a user does (which applies its option presets), fills the fields it enables,
    // picks the magnification (1 to 4) in CB02, presses Disp and returns the picture Image1 then holds.
    // Throws std::logic_error for a request that fills a disabled field, and whatever the display request throws.
    QImage Draw(const Request &request, int magnification);

private:
    std::unique_ptr<TForm1> form_;
};

} // namespace peer
