/*
 * Judges from its text alone whether a link leads to a host outside the player's machine and
 * network; no name is looked up. outsideLinkProblem checks the characters and scheme, cuts out the
 * authority and port, and hands the host to hostProblem, which treats it as a bracketed IPv6
 * address, a dotted IPv4 address or a name. The result is the first problem found, in words, and
 * an empty string means there was none. Nothing is kept between calls.
 */
#include "engine/outside_link.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <vector>

#include "engine/text_format.h"

namespace horde {
namespace {

std::vector<std::string_view> split(std::string_view s, char at) {
  std::vector<std::string_view> out;
  for (size_t start = 0;;) {
    size_t end = s.find(at, start);
    out.push_back(s.substr(start, end - start));
    if (end == std::string_view::npos) return out;
    start = end + 1;
  }
}

bool allDigits(std::string_view s) {
  // An empty string is refused explicitly, as all_of would accept it. The unsigned char parameter
  // matters: isdigit is undefined for negative values.
  return !s.empty() &&
         std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); });
}

// Why an IPv4 address is the player's own or their network's, or empty.
std::string localIpv4(const std::array<int, 4>& a) {
  bool local = a[0] == 0 || a[0] == 10 || a[0] == 127 || (a[0] == 169 && a[1] == 254) ||
               (a[0] == 172 && a[1] >= 16 && a[1] <= 31) || (a[0] == 192 && a[1] == 168) ||
               (a[0] == 100 && a[1] >= 64 && a[1] <= 127) || a[0] >= 224;
  return local ? "an address of this machine or its network" : "";
}

std::string hostProblem(std::string_view host) {
  if (host.empty()) return "no host";
  if (host.front() == '[') {
    // An IPv6 address: the loopback, unspecified, link-local, unique-local and
    // IPv4-mapped ones are local.
    if (host.back() != ']') return "an unclosed [address]";
    std::string a(host.substr(1, host.size() - 2));
    for (char& c : a) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (a.empty() || a.find_first_not_of("0123456789abcdef:.") != std::string::npos)
      return "not an address";
    if (a.find_first_not_of("0:") == std::string::npos || a == "::1" || a.rfind("fe8", 0) == 0 ||
        a.rfind("fe9", 0) == 0 || a.rfind("fea", 0) == 0 || a.rfind("feb", 0) == 0 ||
        a.rfind("fc", 0) == 0 || a.rfind("fd", 0) == 0 || a.rfind("::ffff:", 0) == 0 ||
        a.rfind("::", 0) == 0)
      return "an address of this machine or its network";
    return "";
  }
  if (host.size() > 253) return "a host name longer than 253 characters";
  // One closing dot is dropped so that "localhost." meets the same tests as "localhost". A second
  // one leaves an empty label, refused below.
  if (host.back() == '.') host.remove_suffix(1);
  std::vector<std::string_view> labels = split(host, '.');
  for (std::string_view l : labels) {
    if (l.empty() || l.size() > 63) return "a host name with an empty or overlong part";
    for (unsigned char c : l)
      if (!std::isalnum(c) && c != '-') return "a host name of other than letters, digits and -";
  }
  std::string last(labels.back());
  for (char& c : last) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (allDigits(labels.back()) || last.rfind("0x", 0) == 0) {
    // A numeric host: only a dotted IPv4 address of four parts (browsers read
    // 2130706433 or 0x7f.1 as 127.0.0.1 too).
    std::array<int, 4> a{};
    if (labels.size() != 4) return "a numeric host that is not a dotted address";
    for (size_t i = 0; i < 4; ++i) {
      // At most three digits reach stoi, so it cannot overflow. A leading zero is refused because
      // some readers take 010 as octal 8.
      if (!allDigits(labels[i]) || labels[i].size() > 3) return "not a dotted address";
      a[i] = std::stoi(std::string(labels[i]));
      if (a[i] > 255 || (labels[i].size() > 1 && labels[i][0] == '0'))
        return "not a dotted address";
    }
    return localIpv4(a);
  }
  if (labels.size() < 2 || last == "localhost" || last == "local" || last == "internal" ||
      last == "lan" || last == "home" || last == "arpa")
    return "a name of this machine or its network";
  return "";
}

}  // namespace

std::string outsideLinkProblem(std::string_view url) {
  if (url.find(' ') != std::string_view::npos || forTerminal(url) != url)
    return "control, direction-turning or broken characters";
  size_t start = 0;
  if (url.rfind("https://", 0) == 0)
    start = 8;
  else if (url.rfind("http://", 0) == 0)
    start = 7;
  else
    return "not an http or https link";
  size_t end = url.find_first_of("/?#", start);
  std::string_view authority = url.substr(start, end - start);
  if (authority.find('@') != std::string_view::npos) return "login details in the link";
  // Browsers read a backslash here as a slash, and would end the host at a different place.
  if (authority.find('\\') != std::string_view::npos) return "a backslash in the host";
  std::string_view host = authority;
  size_t colon = authority.rfind(':');
  // A colon with a ']' after it belongs to an IPv6 address: "[::1]" has no port, "[::1]:80" has
  // port 80.
  if (colon != std::string_view::npos && authority.find(']', colon) == std::string_view::npos) {
    std::string_view port = authority.substr(colon + 1);
    // The length test comes before stoi, which thus sees 99999 at most. A colon with nothing
    // behind it is refused too.
    if (!allDigits(port) || port.size() > 5 || std::stoi(std::string(port)) == 0 ||
        std::stoi(std::string(port)) > 65535)
      return "a port that is not 1..65535";
    host = authority.substr(0, colon);
  }
  return hostProblem(host);
}

}  // namespace horde
