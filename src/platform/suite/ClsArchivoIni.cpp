#include "suite/ClsArchivoIni.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#include "runtime/Codepage.h"
#include "runtime/Files.h"
#include "runtime/Strings.h"
#include "suite/App.h"
#include "trust/Trust.h"

namespace suite {
namespace {

namespace fs = std::filesystem;

struct Line {
    std::string text;  // without its line end
    std::string eol;   // "\r\n", "\n" or "" for a last line without one
};

std::string trimBlanks(std::string_view s) {
    size_t b = s.find_first_not_of(" \t");
    if (b == std::string_view::npos) return {};
    size_t e = s.find_last_not_of(" \t");
    return std::string(s.substr(b, e - b + 1));
}

// A line ends in CR LF, LF or a lone CR.
std::vector<Line> splitLines(const std::string& text) {
    std::vector<Line> lines;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find_first_of("\r\n", pos);
        Line line;
        if (end == std::string::npos) {
            line.text = text.substr(pos);
            pos = text.size();
        } else {
            line.text = text.substr(pos, end - pos);
            const bool crlf = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
            line.eol = crlf ? "\r\n" : std::string(1, text[end]);
            pos = end + line.eol.size();
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

// The name of a "[section]" line, or nothing for other lines.
std::optional<std::string> sectionName(const std::string& line) {
    std::string t = trimBlanks(line);
    if (t.empty() || t.front() != '[') return std::nullopt;
    size_t close = t.find(']');
    return trimBlanks(std::string_view(t).substr(1, close == std::string::npos ? std::string::npos : close - 1));
}

// Key and raw value of a "key=value" line; nothing for comments and others.
std::optional<std::pair<std::string, std::string>> keyLine(const std::string& line) {
    std::string t = trimBlanks(line);
    if (t.empty() || t.front() == ';' || t.front() == '[') return std::nullopt;
    size_t eq = t.find('=');
    if (eq == std::string::npos) return std::nullopt;
    return std::make_pair(trimBlanks(std::string_view(t).substr(0, eq)),
                          trimBlanks(std::string_view(t).substr(eq + 1)));
}

std::string unquoted(std::string v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
        return v.substr(1, v.size() - 2);
    }
    return v;
}

// A file another account can change is read as absent.
std::optional<std::string> readFile(const std::string& path) {
    const std::optional<std::string> bytes = trust::ReadTrustedFile(path);
    if (!bytes) return std::nullopt;
    return vb::Cp1252ToUtf8(*bytes);
}

// Index of the first header line of the section, or npos.
size_t findSection(const std::vector<Line>& lines, std::string_view section) {
    std::string wanted = trimBlanks(section);
    for (size_t i = 0; i < lines.size(); ++i) {
        auto name = sectionName(lines[i].text);
        if (name && vb::EqualsNoCase(*name, wanted)) return i;
    }
    return std::string::npos;
}

// One past the last line of the section that starts at `header`.
size_t sectionEnd(const std::vector<Line>& lines, size_t header) {
    size_t i = header + 1;
    while (i < lines.size() && !sectionName(lines[i].text)) ++i;
    return i;
}

bool hasLineBreak(std::string_view s) {
    return s.find_first_of("\r\n") != std::string_view::npos;
}

// Writes the bytes beside `path` and renames them over it.
bool replaceFile(const std::string& path, const std::string& bytes) {
    static std::atomic<unsigned> counter{0};
    fs::path target(path);
    fs::path temp = target.parent_path() /
                    ("." + target.filename().string() + ".tmp" + std::to_string(::getpid()) + "_" +
                     std::to_string(counter.fetch_add(1)));
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    // A new file is the user's alone; a replaced one keeps its mode, but
    // never lets others write.
    struct stat st {};
    ::fchmod(fd, ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07755 : 0600);
    bool ok = true;
    size_t done = 0;
    while (ok && done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno != EINTR) ok = false;
        } else {
            done += static_cast<size_t>(n);
        }
    }
    if (ok && ::fsync(fd) != 0) ok = false;
    if (::close(fd) != 0) ok = false;
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) ok = false;
    if (!ok) ::unlink(temp.c_str());
    return ok;
}

}  // namespace

std::string ClsArchivoIni::ResolvePath(std::string_view file) {
    fs::path given{std::string(file)};
    fs::path folder = given.has_parent_path() ? given.parent_path() : fs::path(App::Path());
    std::string name = given.filename().string();
    fs::path exact = folder / name;
    std::error_code ec;
    if (fs::exists(exact, ec)) return exact.string();
    std::optional<std::string> match;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string candidate = it->path().filename().string();
        if (vb::EqualsNoCase(candidate, name) && (!match || candidate < *match)) match = candidate;
    }
    return (match ? folder / *match : exact).string();
}

std::string ClsArchivoIni::LeeIni(std::string_view file, std::string_view section, std::string_view key,
                                  std::string_view defaultValue) const {
    auto text = readFile(ResolvePath(file));
    if (!text) return std::string(defaultValue);
    std::vector<Line> lines = splitLines(*text);
    size_t header = findSection(lines, section);
    if (header == std::string::npos) return std::string(defaultValue);
    std::string wanted = trimBlanks(key);
    size_t end = sectionEnd(lines, header);
    for (size_t i = header + 1; i < end; ++i) {
        auto kv = keyLine(lines[i].text);
        if (kv && vb::EqualsNoCase(kv->first, wanted)) return unquoted(kv->second);
    }
    return std::string(defaultValue);
}

bool ClsArchivoIni::GrabaIni(std::string_view file, std::string_view section, std::string_view key,
                             std::string_view value) {
    std::string k = trimBlanks(key);
    std::string s = trimBlanks(section);
    if (k.empty() || k.find('=') != std::string::npos || k.front() == '[' || k.front() == ';' ||
        s.find(']') != std::string::npos || hasLineBreak(k) || hasLineBreak(s) || hasLineBreak(value)) {
        return false;
    }
    std::string path = ResolvePath(file);
    std::error_code ec;
    // Replace the file a link points to, not the link.
    if (fs::is_symlink(path, ec)) {
        fs::path target = fs::canonical(path, ec);
        if (ec) return false;
        path = target.string();
    }
    std::vector<Line> lines;
    if (fs::exists(path, ec)) {
        // Renaming over the file needs only the folder's permission: a file
        // the user may not write is refused, as writing it in place would be,
        // and so is a FIFO, without waiting for a reader.
        const int fd = vb::RegularOnly(::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
        if (fd < 0) return false;
        ::close(fd);
        auto text = readFile(path);
        if (!text) return false;
        lines = splitLines(*text);
    }
    const std::string crlf = "\r\n";
    size_t header = findSection(lines, s);
    if (header == std::string::npos) {
        if (!lines.empty() && lines.back().eol.empty()) lines.back().eol = crlf;
        lines.push_back({"[" + s + "]", crlf});
        lines.push_back({k + "=" + std::string(value), crlf});
    } else {
        size_t end = sectionEnd(lines, header);
        size_t found = std::string::npos;
        size_t lastContent = header;
        for (size_t i = header + 1; i < end; ++i) {
            auto kv = keyLine(lines[i].text);
            if (kv && vb::EqualsNoCase(kv->first, k)) {
                found = i;
                break;
            }
            if (!trimBlanks(lines[i].text).empty()) lastContent = i;
        }
        if (found != std::string::npos) {
            lines[found].text = keyLine(lines[found].text)->first + "=" + std::string(value);
        } else {
            if (lines[lastContent].eol.empty()) lines[lastContent].eol = crlf;
            lines.insert(lines.begin() + static_cast<long>(lastContent) + 1, {k + "=" + std::string(value), crlf});
        }
    }
    std::string out;
    for (const Line& line : lines) out += line.text + line.eol;
    return replaceFile(path, vb::Utf8ToCp1252(out));
}

}  // namespace suite
