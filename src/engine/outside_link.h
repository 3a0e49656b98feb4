// Which links the game opens in the system browser: a well-formed http or
// https URL naming a host on the internet. Nothing that could reach the
// player's own machine or network (localhost, 127.0.0.1:631, 192.168.x.x,
// a bare intranet name), carry login details, or hide part of itself from
// the player (control or direction-turning characters).
#pragma once

#include <string>
#include <string_view>

namespace horde {

// Empty when `url` may be opened; otherwise why not.
std::string outsideLinkProblem(std::string_view url);

}  // namespace horde
