// SPDX-License-Identifier: GPL-2.0-or-later
// Linked into every test executable: before main() runs, HOME and the XDG folders point into a
// temporary folder of this run's own, so that nothing a suite writes under them (the recovery
// file, QStandardPaths' test folders, settings) lands in the user's home or is shared with
// another copy of the suite. A child process the suite starts (a copy of the suite itself among
// them) keeps the home it was given.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

namespace {

class IsolatedHome
{
public:
    IsolatedHome()
    {
        if (std::getenv(Marker))
            return;
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/osearch-test-home-XXXXXX";
        if (!::mkdtemp(pattern.data()))
            return;
        m_root = pattern;
        ::setenv("HOME", m_root.c_str(), 1);
        ::setenv("XDG_DATA_HOME", (m_root + "/.local/share").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (m_root + "/.config").c_str(), 1);
        ::setenv("XDG_CACHE_HOME", (m_root + "/.cache").c_str(), 1);
        ::setenv("XDG_STATE_HOME", (m_root + "/.local/state").c_str(), 1);
        ::setenv(Marker, m_root.c_str(), 1);
        m_owner = ::getpid();
    }
    ~IsolatedHome()
    {
        // A forked child (the Jet reader) leaves the folder to the process that made it.
        if (m_root.empty() || ::getpid() != m_owner)
            return;
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }
    IsolatedHome(const IsolatedHome&) = delete;
    IsolatedHome& operator=(const IsolatedHome&) = delete;

private:
    static constexpr const char* Marker = "OSEARCH_TEST_HOME";
    std::string m_root;
    pid_t m_owner = 0;
};

const IsolatedHome home;

} // namespace
