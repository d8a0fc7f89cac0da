/// The addresses the game asks to open (privacy pages, store, rating and more-apps pages, feedback mail). In a
/// window an http, https or mailto address goes to the user's browser or mail program; a headless or scripted run
/// never starts a program: it logs the address and keeps it. Any other scheme, and an empty or malformed address,
/// is refused with one log line. `opened` keeps the accepted addresses in order, for the script's `opened`.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace tembril::host {

class Links {
public:
    /// Hands an accepted address to the desktop; false when it could not.
    using Launcher = std::function<bool(const std::string& address)>;

    /// With no launcher nothing is started: the addresses are only logged and kept.
    explicit Links(Launcher launcher = {}) : _launcher(std::move(launcher)) {}

    /// The game's openURL. True when the address was accepted (and, in a window, handed to the desktop); only
    /// such an address is kept. A refused one, or one the desktop would not take, is logged once and gives false.
    bool open(const std::string& address);
    /// Every address accepted so far, in the order asked.
    const std::vector<std::string>& opened() const { return _opened; }

    /// Whether the address may open: http or https with a host, or mailto with a recipient, with no blanks,
    /// control characters or broken percent escapes. When not, `why` says what is wrong.
    static bool isOpenable(const std::string& address, std::string& why);
    /// SDL's hand-over to the desktop's browser or mail program.
    static bool launchOnDesktop(const std::string& address);

private:
    Launcher _launcher;
    std::vector<std::string> _opened;
};

}  // namespace tembril::host
