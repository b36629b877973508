#pragma once
// Who plays, for the local games service: the computer's account.

#include <string>
#include <string_view>

namespace tr {

// $USER, else the account's name from the system's user database, else "player";
// always UTF-8 (bytes that are not become U+FFFD).
std::string LocalAccountName();

// A stable id for a user name: the same name always gives the same id, so records kept
// under it survive restarts without storing a secret or a counter anywhere.
std::string LocalUserIdFor(std::string_view userName);

}  // namespace tr
