#pragma once

#include <functional>
#include <optional>
#include <string>
#include <tuple>

// The automatic connection when packet service is seen: with app.ini's "automatically connect
// to the internet"/"yes" and "first connect to the internet"/"yes" both 1, runs start and,
// only when start answers that the connection really began, clears the second key, so one
// connection is made per card start. True when the connection began and the key was cleared.
bool RunAutomaticConnection(const std::string& appIniPath, const std::function<bool()>& start);

// RunAutomaticConnection for the status bar, which asks at every signal poll while packet
// service lasts: once the keys said no, app.ini is read again only when the file changed
// (rewritten, edited, created or removed), so an idle poll opens no file.
class AutomaticConnection {
public:
    bool Run(const std::string& appIniPath, const std::function<bool()>& start);

private:
    // What stat says of the file: device, inode, size, change and modification times (0 for a
    // missing file).
    using FileStamp = std::tuple<unsigned long long, unsigned long long, long long, long long, long long>;
    static FileStamp StampOf(const std::string& path);

    std::string m_path;
    std::optional<FileStamp> m_declinedAt;
};
