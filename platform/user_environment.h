#pragma once
// What the system tells about the user and the process the program runs in: who the user is,
// where the program keeps state and settings of its own for them, the directory it started in, the
// local time, and whether a standard stream is a terminal. Paths are UTF-8 text.

#include <ctime>
#include <string>

namespace vl {

struct UserIdentity {
    std::string name;            // the login name, "" when the system knows none
    bool administrator = false;  // may open every device and change every file (root)
};

UserIdentity current_user();

// The directory under which the program keeps state of its own for this user ($XDG_STATE_HOME,
// else ~/.local/state on Linux); "" when the system names none.
std::string user_state_directory();

// The directory under which the program keeps settings of its own for this user
// ($XDG_CONFIG_HOME, else ~/.config on Linux; %APPDATA% on Windows); "" when the system names none.
std::string user_config_directory();

// The process's current directory; "" when the system cannot tell it.
std::string current_directory();

// The calendar time of when in the user's time zone.
std::tm local_time(std::time_t when);

enum class StandardStream { Input, Output, Error };
bool is_terminal(StandardStream stream);

}  // namespace vl
