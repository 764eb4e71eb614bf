// The private session key: the text a player shares so that friends join the same session, and
// the region read back from it.
//
// A key is "<region>-<installation>-<ddd>": the region code it was made for, an identifier of this
// installation, and three digits each from 0 to 8. Other players only compare keys as text, and
// the region part fixes where the session is opened and joined.
#pragma once

#include <string>
#include <string_view>

namespace Common {

class SessionKey {
public:
    SessionKey() = delete;

    // A new key for `region` (a code such as "eu"); every call draws new digits.
    static std::string GetKey(std::string_view region);
    // Everything before the first hyphen; empty for an empty key or one that begins with a hyphen.
    static std::string GetRegion(std::string_view key);

    // This installation's part of every key: eight upper-case hexadecimal digits, no hyphen.
    // Made once per process for now; a device identifier kept across runs replaces it.
    static const std::string& InstallationId();
};

}  // namespace Common
