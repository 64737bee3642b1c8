/*
 * Turns plain values into the texts, addresses and decisions of the support services, with no
 * windows or network involved. Download addresses are the base joined to fixed paths, and the
 * language code picks German files only for 49. The manual also knows 44. Server replies are
 * judged here too: the version file's body becomes a build number that EvaluateUpdateCheck weighs
 * against the current build, and DownloadAcceptable screens a finished download. The support
 * e-mail's subject, CR LF body, percent-encoded mailto address and clipboard text are assembled
 * last, each from the previous step's output.
 */
#include "app/support.h"

#include "common/utf.h"
#include "support_settings.h"

namespace lvt {
namespace {

// The codes callers pass as the language; only 49 switches files and messages to German, and only
// these two have a manual.
constexpr uint32_t kGermanLanguage = 49;
constexpr uint32_t kEnglishLanguage = 44;

bool German(uint32_t language) {
    return language == kGermanLanguage;
}

// Two string views cannot be added with + directly, so the first is copied into a new string and
// the second appended.
std::u16string Join(std::u16string_view a, std::u16string_view b) {
    std::u16string s(a);
    s += b;
    return s;
}

// Digits are prepended, least significant first: 9699 gives "9", "99", "699", "9699". The do-while
// makes 0 give "0" rather than an empty string.
std::u16string Decimal(uint32_t n) {
    std::u16string digits;
    do {
        digits.insert(digits.begin(), char16_t(u'0' + n % 10));
        n /= 10;
    } while (n != 0);
    return digits;
}

// The blanks and line breaks the version file may carry around its digits.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The RFC 3986 unreserved set. Every byte of a multi-byte UTF-8 sequence is 0x80 or above, so it
// is always escaped.
bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

} // namespace

std::u16string BuildText(uint32_t build) {
    return Join(u"Build ", Decimal(build));
}

SupportAddresses BuiltInSupportAddresses() {
    // Trailing slashes are stripped so that the "/downloads/..." paths appended later meet the
    // base with exactly one slash. A base made only of slashes ends up empty.
    SupportAddresses a{LVT_UPDATE_BASE_URL_TEXT, LVT_WEB_SITE_URL_TEXT, LVT_SUPPORT_MAILBOX_TEXT};
    while (!a.updateBaseUrl.empty() && a.updateBaseUrl.back() == u'/') {
        a.updateBaseUrl.pop_back();
    }
    return a;
}

std::u16string LatestBuildUrl(std::u16string_view base) {
    return Join(base, u"/downloads/lvt25_v64.txt");
}

std::u16string UpdateLogUrl(std::u16string_view base, uint32_t language) {
    return Join(base, u"/downloads/") + UpdateLogLocalName(language);
}

std::u16string UpdateLogLocalName(uint32_t language) {
    return German(language) ? u"LVT2025_UpdateLog_DE.txt" : u"LVT2025_UpdateLog_EN.txt";
}

std::u16string InstallerUrl(std::u16string_view base, uint32_t language) {
    return Join(base, German(language) ? u"/downloads/LurventikoTools_Setupx64_DE.msi"
                                       : u"/downloads/LurventikoTools_Setupx64_EN.msi");
}

std::u16string InstallerLocalName(uint32_t language) {
    return German(language) ? u"LurventikoTools_Setup64_DE.msi" : u"LurventikoTools_Setup64_EN.msi";
}

bool HasManual(uint32_t language) {
    return language == kGermanLanguage || language == kEnglishLanguage;
}

std::u16string ManualFileName(uint32_t language) {
    if (language == kGermanLanguage) {
        return u"Lurventiko_Tools_2025_Handbuch_Deutsch.pdf";
    }
    if (language == kEnglishLanguage) {
        return u"Lurventiko_Tools_2025_Manual_English.pdf";
    }
    return {};
}

std::u16string ManualUrl(std::u16string_view base, uint32_t language) {
    // The doubled slashes are the server's paths as published.
    return Join(base, u"//downloads//") + ManualFileName(language);
}

std::u16string ManualPath(std::u16string_view dataPath, uint32_t language) {
    return Join(dataPath, ManualFileName(language));
}

MessageTexts ManualNotFoundMessage(std::u16string_view path, uint32_t language) {
    if (German(language)) {
        return {Join(path, u" Nicht gefunden"), u"Fehler"};
    }
    return {Join(path, u" Not found"), u"Error"};
}

// A status of 0, which a failed status query yields, is rejected like any other status but 200.
LatestBuildReply ParseLatestBuildReply(uint32_t httpStatus, std::string_view body) {
    if (httpStatus != 200) {
        return {};
    }
    std::size_t first = 0;
    std::size_t end = body.size();
    while (first < end && IsBlank(body[first])) {
        ++first;
    }
    // The condition end > first stops the trim from crossing the start, so an all-blank body
    // leaves first == end and is rejected below.
    while (end > first && IsBlank(body[end - 1])) {
        --end;
    }
    // Nine digits cannot overflow 32 bits; no build number comes near them.
    if (end == first || end - first > 9) {
        return {};
    }
    uint32_t build = 0;
    // Example: " 9700\r\n" trims to "9700" and yields 9700. A sign, an inner space, a letter or
    // ten digits makes the whole reply invalid.
    for (std::size_t i = first; i < end; ++i) {
        if (body[i] < '0' || body[i] > '9') {
            return {};
        }
        build = build * 10 + uint32_t(body[i] - '0');
    }
    return {true, build};
}

UpdateCheckResult EvaluateUpdateCheck(const LatestBuildReply& reply, bool reached,
                                      uint32_t currentBuild) {
    // Reachability is tested first, so a reply is only weighed when the server answered. An equal
    // build counts as no update.
    if (!reached) {
        return UpdateCheckResult::NoConnection;
    }
    if (!reply.valid) {
        return UpdateCheckResult::CheckFailed;
    }
    return reply.build > currentBuild ? UpdateCheckResult::UpdateAvailable
                                      : UpdateCheckResult::NoUpdate;
}

std::u16string UpdateStatusText(uint32_t latestBuild, std::u16string_view availableText) {
    return BuildText(latestBuild) + u" " + std::u16string(availableText);
}

bool DownloadAcceptable(DownloadKind kind, uint32_t httpStatus, std::string_view head,
                        uint64_t size) {
    if (httpStatus != 200 || size == 0) {
        return false;
    }
    if (kind == DownloadKind::Manual) {
        // substr shortens a head of fewer than four bytes, so such a head never matches.
        return head.substr(0, 4) == "%PDF";
    }
    return true;
}

int32_t DescriptionCharactersLeft(std::size_t length) {
    // One of the 2500 is the terminator, so 2499 is left at length 0, and 2399 after 100
    // characters.
    return int32_t(kDescriptionChars - 1) - int32_t(length);
}

SupportMailCheck CheckSupportMail(const SupportMailInput& input) {
    // Only emptiness is tested, so a name made of spaces passes.
    if (input.senderName.empty()) {
        return SupportMailCheck::NameMissing;
    }
    if (input.senderAddress.empty()) {
        return SupportMailCheck::AddressMissing;
    }
    return SupportMailCheck::Ok;
}

std::u16string SupportMailSubject(std::u16string_view subjectText) {
    return Join(subjectText, u" ") + BuildText();
}

std::u16string SupportMailBody(const SupportMailInput& input) {
    std::u16string body = input.senderName + u"\r\n" + input.senderAddress + u"\r\n\r\n";
    // An edit field gives CR LF; a pasted text may hold a bare LF or CR.
    const std::u16string& d = input.description;
    // A CR followed by LF is copied as one pair. A lone CR or a lone LF becomes CR LF on its own.
    // Example: "a\rb\nc\r\n" gives "a\r\nb\r\nc\r\n".
    for (std::size_t i = 0; i < d.size(); ++i) {
        if (d[i] == u'\r') {
            body += u"\r\n";
            if (i + 1 < d.size() && d[i + 1] == u'\n') {
                ++i;
            }
        } else if (d[i] == u'\n') {
            body += u"\r\n";
        } else {
            body += d[i];
        }
    }
    return body;
}

std::u16string PercentEncodeUtf8(std::u16string_view text) {
    static const char16_t kHex[] = u"0123456789ABCDEF";
    // The text is converted first, so a character outside ASCII becomes several %XX escapes, one
    // per UTF-8 byte.
    std::string utf8 = ToUtf8(text);
    std::u16string out;
    // Each byte grows at most to three characters (%XX).
    out.reserve(utf8.size() * 3);
    for (char ch : utf8) {
        unsigned char c = static_cast<unsigned char>(ch);
        if (IsUnreserved(c)) {
            out += char16_t(c);
        } else {
            out += u'%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::u16string BuildMailtoUrl(std::u16string_view mailbox, std::u16string_view subject,
                              std::u16string_view body) {
    // The mailbox is inserted unencoded; only the subject and the body pass through
    // PercentEncodeUtf8.
    return Join(u"mailto:", mailbox) + u"?subject=" + PercentEncodeUtf8(subject) + u"&body=" +
           PercentEncodeUtf8(body);
}

std::u16string SupportMailPlainText(std::u16string_view mailbox, std::u16string_view subject,
                                    std::u16string_view body) {
    return Join(mailbox, u"\r\n") + std::u16string(subject) + u"\r\n\r\n" + std::u16string(body);
}

} // namespace lvt
