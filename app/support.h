#pragma once
// The support services without their windows: the build this program is, the
// addresses on the maker's download server, the reading of its replies, the
// manual's file, and the support e-mail (checks, mailto address, plain text).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace lvt {

// The build of this program; the update check compares the server's against it.
constexpr uint32_t kCurrentBuild = 9699;
constexpr char16_t kProductText[] = u"Lurventiko Tools 2025";
constexpr char16_t kEditionText[] = u"64bit Edition";
constexpr char16_t kVersionText[] = u"Version 2025-04-10 09:52";
// "Build 9699"
std::u16string BuildText(uint32_t build = kCurrentBuild);

// ---------------------------------------------------------------- addresses

struct SupportAddresses {
    std::u16string updateBaseUrl; // download server, without a trailing slash
    std::u16string webSiteUrl;
    std::u16string supportMailbox;
};
// The addresses this program was built with.
SupportAddresses BuiltInSupportAddresses();

// Language 49 gets the German files, every other language the English ones.
std::u16string LatestBuildUrl(std::u16string_view base);
std::u16string UpdateLogUrl(std::u16string_view base, uint32_t language);
std::u16string InstallerUrl(std::u16string_view base, uint32_t language);
// The name the save dialog proposes for the installer.
std::u16string InstallerLocalName(uint32_t language);
// File name of the update log where it is kept before Notepad shows it.
std::u16string UpdateLogLocalName(uint32_t language);

// The manual exists in German (49) and English (44) only.
bool HasManual(uint32_t language);
// Empty for a language without a manual.
std::u16string ManualFileName(uint32_t language);
std::u16string ManualUrl(std::u16string_view base, uint32_t language);
// dataPath ends with a backslash.
std::u16string ManualPath(std::u16string_view dataPath, uint32_t language);

struct MessageTexts {
    std::u16string text;
    std::u16string caption;
};
// The path followed by " Nicht gefunden" / " Not found", with "Fehler" / "Error".
MessageTexts ManualNotFoundMessage(std::u16string_view path, uint32_t language);

// ---------------------------------------------------------------- replies

// Most bytes of the version file that are read.
constexpr std::size_t kLatestBuildReplyBytes = 256;

struct LatestBuildReply {
    bool valid = false;
    uint32_t build = 0;
};
// A reply names a build only with status 200 and a body of digits (at most
// nine, surrounding blanks and line breaks allowed): an error page, a login
// page of a hotspot or an empty body is no build number.
LatestBuildReply ParseLatestBuildReply(uint32_t httpStatus, std::string_view body);

enum class UpdateCheckResult {
    NoConnection,    // the server could not be reached
    CheckFailed,     // it answered, but with no build number
    NoUpdate,        // its build is not newer than this one
    UpdateAvailable, // its build is newer
};
UpdateCheckResult EvaluateUpdateCheck(const LatestBuildReply& reply, bool reached,
                                      uint32_t currentBuild = kCurrentBuild);

// "Build 9700 verfügbar": the About box's status once a newer build was found.
std::u16string UpdateStatusText(uint32_t latestBuild, std::u16string_view availableText);

// Whether a downloaded file may replace the one in use: a successful status,
// something in it, and for the manual a PDF header.
enum class DownloadKind { Installer, UpdateLog, Manual };
bool DownloadAcceptable(DownloadKind kind, uint32_t httpStatus, std::string_view head,
                        uint64_t size);

// ---------------------------------------------------------------- support e-mail

constexpr std::size_t kSenderNameChars = 256;    // terminator included
constexpr std::size_t kSenderAddressChars = 256; // terminator included
constexpr std::size_t kDescriptionChars = 2500;  // terminator included

// The counter of the e-mail dialog: 2499 minus the description's length.
int32_t DescriptionCharactersLeft(std::size_t length);

struct SupportMailInput {
    std::u16string senderName;
    std::u16string senderAddress;
    std::u16string description;
};
enum class SupportMailCheck { Ok, NameMissing, AddressMissing };
// The name is checked first, then the address.
SupportMailCheck CheckSupportMail(const SupportMailInput& input);

// subjectText + " " + "Build 9699"
std::u16string SupportMailSubject(std::u16string_view subjectText);
// Name and address on lines of their own, an empty line, the description;
// line breaks as CR LF whatever the edit field gave.
std::u16string SupportMailBody(const SupportMailInput& input);
// RFC 3986 percent-encoding of the UTF-8 bytes: only A-Z a-z 0-9 - . _ ~ stay.
std::u16string PercentEncodeUtf8(std::u16string_view text);
// "mailto:<mailbox>?subject=<subject>&body=<body>", both encoded (RFC 6068).
std::u16string BuildMailtoUrl(std::u16string_view mailbox, std::u16string_view subject,
                              std::u16string_view body);
// What "Kopieren" puts on the clipboard: the mailbox, the subject and the body
// as plain text.
std::u16string SupportMailPlainText(std::u16string_view mailbox, std::u16string_view subject,
                                    std::u16string_view body);

} // namespace lvt
