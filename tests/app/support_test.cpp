/*
 * Checks the app's support helpers, which need no network or window. They parse the latest-build
 * reply, decide the update-check outcome, accept or reject downloads, build per-language file
 * names and addresses, check the support mail form and build its mailto address. Each test calls
 * the functions directly with literal inputs. The program's own build is 9699, as BuildText shows,
 * and both the update outcomes and the expected mail subject depend on that number. The mail tests
 * pass SupportMailBody's result into BuildMailtoUrl and then inspect or decode the resulting
 * string.
 */
#include "app/support.h"

#include "common/utf.h"

#include <gtest/gtest.h>

#include <string>

namespace lvt {
namespace {

// Only status 200 with a body of digits, optionally wrapped in whitespace, gives a valid build.
// Any other reply leaves valid false and build 0. The table shows the digit limit: 123456789
// passes, while the ten-digit 1234567890 fails. Signs, inner blanks and trailing letters also
// reject the reply.
TEST(SupportReplies, OnlyASuccessfulReplyOfDigitsNamesABuild) {
    struct Case {
        uint32_t status;
        std::string body;
        bool valid;
        uint32_t build;
    };
    // Covers whitespace around the digits, empty and whitespace-only bodies, HTML, signs, digit
    // counts, and non-200 statuses including a redirect.
    const Case cases[] = {
        {200, "9699", true, 9699},
        {200, "9700\r\n", true, 9700},
        {200, " 9700\n", true, 9700},
        {200, "0", true, 0},
        {200, "", false, 0},
        {200, "\r\n", false, 0},
        // A hotspot's login page or a server error page is no build 0.
        {200, "<html><body>Login</body></html>", false, 0},
        {200, "9700abc", false, 0},
        {200, "97 00", false, 0},
        {200, "-9700", false, 0},
        {200, "+9700", false, 0},
        {200, "123456789", true, 123456789},
        {200, "1234567890", false, 0},
        {404, "9700", false, 0},
        {500, "9700", false, 0},
        {302, "9700", false, 0},
    };
    for (const Case& c : cases) {
        LatestBuildReply r = ParseLatestBuildReply(c.status, c.body);
        // The status and the quoted body in the failure message identify the failing case, because
        // the loop has no other trace.
        EXPECT_EQ(r.valid, c.valid) << c.status << " '" << c.body << "'";
        EXPECT_EQ(r.build, c.build) << c.status << " '" << c.body << "'";
    }
}

// The string is built with an explicit length of 5, so the NUL between 97 and 00 is part of the
// body instead of ending the literal. The reply must then be rejected.
TEST(SupportReplies, ABodyWithAnEmbeddedZeroIsNoBuild) {
    EXPECT_FALSE(ParseLatestBuildReply(200, std::string("97\0"
                                                        "00",
                                                        5))
                     .valid);
}

// The reply's build is compared with the program's own 9699: 9699 and 9000 mean no update, and
// 9700 is newer. An invalid reply gives CheckFailed when the second argument is true and
// NoConnection when it is false. UpdateStatusText puts the build number between the word Build and
// the given localized word.
TEST(SupportReplies, UpdateCheckOutcome) {
    EXPECT_EQ(EvaluateUpdateCheck({true, 9699}, true), UpdateCheckResult::NoUpdate);
    EXPECT_EQ(EvaluateUpdateCheck({true, 9000}, true), UpdateCheckResult::NoUpdate);
    EXPECT_EQ(EvaluateUpdateCheck({true, 9700}, true), UpdateCheckResult::UpdateAvailable);
    EXPECT_EQ(EvaluateUpdateCheck({false, 0}, true), UpdateCheckResult::CheckFailed);
    EXPECT_EQ(EvaluateUpdateCheck({false, 0}, false), UpdateCheckResult::NoConnection);
    EXPECT_EQ(UpdateStatusText(9700, u"verfügbar"), u"Build 9700 verfügbar");
    EXPECT_EQ(BuildText(), u"Build 9699");
}

// A download is accepted only with status 200 and content of the requested kind. The manual must
// start with %PDF, and three bytes are not enough. The installer must start with its expected
// bytes and must not be empty. The update log accepts plain text. The last argument is the size
// passed with the content.
TEST(SupportReplies, DownloadsReplaceAFileOnlyWhenTheReplyIsTheFile) {
    EXPECT_TRUE(DownloadAcceptable(DownloadKind::Manual, 200, "%PDF-1.4\n", 9000));
    EXPECT_FALSE(DownloadAcceptable(DownloadKind::Manual, 200, "<!DOCTYPE html>", 9000));
    EXPECT_FALSE(DownloadAcceptable(DownloadKind::Manual, 404, "%PDF-1.4\n", 9000));
    EXPECT_FALSE(DownloadAcceptable(DownloadKind::Manual, 200, "%PD", 3));
    EXPECT_TRUE(DownloadAcceptable(DownloadKind::Installer, 200, "\xD0\xCF\x11\xE0", 4096));
    EXPECT_FALSE(DownloadAcceptable(DownloadKind::Installer, 500, "\xD0\xCF\x11\xE0", 4096));
    EXPECT_FALSE(DownloadAcceptable(DownloadKind::Installer, 200, "", 0));
    EXPECT_TRUE(DownloadAcceptable(DownloadKind::UpdateLog, 200, "Build 9700", 10));
}

// Language 49 gets the German names and 44 the English ones. Any other code, such as 33, falls
// back to the English installer and log and gets an empty manual name.
TEST(SupportFiles, NamesPerLanguage) {
    const std::u16string base = u"https://example.test";
    struct Case {
        uint32_t language;
        const char16_t* installer;
        const char16_t* localInstaller;
        const char16_t* log;
        const char16_t* manual;
    };
    const Case cases[] = {
        {49, u"https://example.test/downloads/LurventikoTools_Setupx64_DE.msi",
         u"LurventikoTools_Setup64_DE.msi",
         u"https://example.test/downloads/LVT2025_UpdateLog_DE.txt",
         u"Lurventiko_Tools_2025_Handbuch_Deutsch.pdf"},
        {44, u"https://example.test/downloads/LurventikoTools_Setupx64_EN.msi",
         u"LurventikoTools_Setup64_EN.msi",
         u"https://example.test/downloads/LVT2025_UpdateLog_EN.txt",
         u"Lurventiko_Tools_2025_Manual_English.pdf"},
        // Any other language takes the English installer and log, and has no manual.
        {33, u"https://example.test/downloads/LurventikoTools_Setupx64_EN.msi",
         u"LurventikoTools_Setup64_EN.msi",
         u"https://example.test/downloads/LVT2025_UpdateLog_EN.txt", u""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(InstallerUrl(base, c.language), c.installer) << c.language;
        EXPECT_EQ(InstallerLocalName(c.language), c.localInstaller) << c.language;
        EXPECT_EQ(UpdateLogUrl(base, c.language), c.log) << c.language;
        EXPECT_EQ(ManualFileName(c.language), c.manual) << c.language;
        // *c.manual reads the first character, so an empty manual name must go with HasManual
        // returning false.
        EXPECT_EQ(HasManual(c.language), *c.manual != 0) << c.language;
    }
    EXPECT_EQ(LatestBuildUrl(base), u"https://example.test/downloads/lvt25_v64.txt");
    // ManualUrl joins its parts with doubled slashes, and the test pins that exact form.
    EXPECT_EQ(ManualUrl(base, 49),
              u"https://example.test//downloads//Lurventiko_Tools_2025_Handbuch_Deutsch.pdf");
    // ManualPath appends the file name directly, so the folder passed in must already end with a
    // backslash.
    EXPECT_EQ(
        ManualPath(u"C:\\ProgramData\\Nevrakon\\Lurventiko Tools\\", 44),
        u"C:\\ProgramData\\Nevrakon\\Lurventiko Tools\\Lurventiko_Tools_2025_Manual_English.pdf");
    // The not-found text puts the path first and the localized words after it. The caption uses
    // the same language.
    MessageTexts de = ManualNotFoundMessage(u"C:\\x.pdf", 49);
    EXPECT_EQ(de.text, u"C:\\x.pdf Nicht gefunden");
    EXPECT_EQ(de.caption, u"Fehler");
    MessageTexts en = ManualNotFoundMessage(u"C:\\x.pdf", 44);
    EXPECT_EQ(en.text, u"C:\\x.pdf Not found");
    EXPECT_EQ(en.caption, u"Error");
}

// The web site must use https, and the mailbox must contain an at sign. The update base must use
// https unless it is a loopback http address. It must not end in a slash, because LatestBuildUrl
// and the other builders add the slash before downloads themselves.
TEST(SupportFiles, BuiltInAddressesUseHttps) {
    SupportAddresses a = BuiltInSupportAddresses();
    // The test build may point the download server at a loopback server.
    if (a.updateBaseUrl.rfind(u"http://127.0.0.1", 0) != 0) {
        EXPECT_EQ(a.updateBaseUrl.rfind(u"https://", 0), 0u);
    }
    EXPECT_EQ(a.webSiteUrl.rfind(u"https://", 0), 0u);
    EXPECT_NE(a.supportMailbox.find(u'@'), std::u16string::npos);
    EXPECT_NE(a.updateBaseUrl.back(), u'/');
}

// The name is checked first, so a form that lacks both name and address reports NameMissing. An
// empty description is allowed. The description holds at most 2499 characters, and the count of
// characters left runs from 2499 down to 0.
TEST(SupportMail, NameIsCheckedBeforeAddress) {
    EXPECT_EQ(CheckSupportMail({u"", u"", u"x"}), SupportMailCheck::NameMissing);
    EXPECT_EQ(CheckSupportMail({u"", u"a@b.de", u"x"}), SupportMailCheck::NameMissing);
    EXPECT_EQ(CheckSupportMail({u"Eva", u"", u"x"}), SupportMailCheck::AddressMissing);
    EXPECT_EQ(CheckSupportMail({u"Eva", u"a@b.de", u""}), SupportMailCheck::Ok);
    EXPECT_EQ(DescriptionCharactersLeft(0), 2499);
    EXPECT_EQ(DescriptionCharactersLeft(2499), 0);
}

// The query part of a mailto address holds exactly the two fields, whatever
// the user typed: "&", "#", "%", "+" and "=" cannot end the body or add a header.
TEST(SupportMail, MailtoEncodesEverythingButUnreservedCharacters) {
    // The description mixes umlauts, a CR LF and every character that could end a mailto body or
    // start another header field.
    SupportMailInput in{u"Jörg Müller", u"j.m@werk.de",
                        u"Fräse & Drehbank #2: 50% mehr\r\nx+y=z&cc=evil@x.de"};
    // The subject helper appends the program's build, as the expected Build%209699 in the subject
    // shows.
    std::u16string subject = SupportMailSubject(u"Supportanfrage Lurventiko Tools");
    std::u16string url = BuildMailtoUrl(u"support@nevrakon.de", subject, SupportMailBody(in));
    EXPECT_EQ(url.rfind(u"mailto:support@nevrakon.de?subject=", 0), 0u);
    EXPECT_EQ(url.find(u"&cc="), std::u16string::npos);
    // Exactly one raw ampersand may remain, the separator between subject and body. The user's &
    // and &cc= must appear only as %26.
    std::size_t amp = url.find(u'&');
    ASSERT_NE(amp, std::u16string::npos);
    EXPECT_EQ(url.find(u'&', amp + 1), std::u16string::npos) << "only the separator";
    EXPECT_EQ(url.find(u'#'), std::u16string::npos);
    // Spaces become %20, not +, so the user's plus sign stays distinct and is itself written as
    // %2B.
    EXPECT_EQ(url.find(u'+'), std::u16string::npos);
    EXPECT_EQ(url.find(u' '), std::u16string::npos);
    EXPECT_NE(url.find(u"subject=Supportanfrage%20Lurventiko%20Tools%20Build%209699&body="),
              std::u16string::npos);
    // The body is the name, CR LF, the address, a blank line, then the description, all as
    // percent-encoded UTF-8 (ö is C3 B6).
    EXPECT_NE(url.find(u"J%C3%B6rg%20M%C3%BCller%0D%0Aj.m%40werk.de%0D%0A%0D%0A"),
              std::u16string::npos);
    EXPECT_NE(url.find(u"Fr%C3%A4se%20%26%20Drehbank%20%232%3A%2050%25%20mehr%0D%0Ax%2By%3Dz"
                       u"%26cc%3Devil%40x.de"),
              std::u16string::npos);
}

// Lone LF and lone CR both become CR LF, while existing CR LF pairs stay single. So 1\r\n2\n3\r4
// becomes four lines, each ending in CR LF, and the trailing pairs are kept.
TEST(SupportMail, BodyWritesEveryLineBreakAsCrLf) {
    SupportMailInput in{u"A", u"b@c", u"1\r\n2\n3\r4\r\n\r\n"};
    EXPECT_EQ(SupportMailBody(in), u"A\r\nb@c\r\n\r\n1\r\n2\r\n3\r\n4\r\n\r\n");
    EXPECT_EQ(PercentEncodeUtf8(u"\r\n"), u"%0D%0A");
    // Characters beyond the BMP: the four UTF-8 bytes of U+1F527.
    EXPECT_EQ(PercentEncodeUtf8(u"\U0001F527"), u"%F0%9F%94%A7");
    // Letters, digits and - . _ ~ pass through unencoded.
    EXPECT_EQ(PercentEncodeUtf8(u"aZ09-._~"), u"aZ09-._~");
}

// The longest description the dialog takes, made only of line breaks or of
// umlauts, gives an address far longer than 3,140 characters: it is built to
// its full length and decodes back to the text.
TEST(SupportMail, LongestDescriptionsKeepEveryCharacter) {
    std::u16string breaks;
    // Adds whole CR LF pairs while another pair still fits within kDescriptionChars - 1, so no
    // pair is split at the limit.
    while (breaks.size() + 2 <= kDescriptionChars - 1) {
        breaks += u"\r\n";
    }
    // Each ü is two UTF-8 bytes and six encoded characters (%C3%BC), the other worst case for
    // length.
    std::u16string umlauts(kDescriptionChars - 1, u'ü');
    for (const std::u16string& d : {breaks, umlauts}) {
        // Name and address also fill their fields to the limit, so the body is as long as the
        // dialog allows.
        SupportMailInput in{std::u16string(kSenderNameChars - 1, u'N'),
                            std::u16string(kSenderAddressChars - 1, u'@'), d};
        std::u16string body = SupportMailBody(in);
        std::u16string url = BuildMailtoUrl(u"support@nevrakon.de", SupportMailSubject(u"S"), body);
        EXPECT_GT(url.size(), 3140u);
        // Decode the body back.
        std::size_t at = url.find(u"&body=") + 6;
        std::string bytes;
        for (std::size_t i = at; i < url.size(); ++i) {
            if (url[i] == u'%') {
                // Each %XX becomes one byte from its two hex digits. The i += 2 here and the
                // loop's ++i together step past all three characters.
                bytes += char(std::stoi(ToUtf8(url.substr(i + 1, 2)), nullptr, 16));
                i += 2;
            } else {
                bytes += char(url[i]);
            }
        }
        // Decoding the bytes as UTF-8 and comparing the result with the body shows that no
        // character was lost or cut mid-sequence.
        EXPECT_EQ(ToUtf16(bytes), body);
    }
}

// The plain-text form is mailbox, subject, a blank line and the body, with no percent encoding, so
// & stays as typed.
TEST(SupportMail, PlainTextHoldsMailboxSubjectAndBody) {
    EXPECT_EQ(SupportMailPlainText(u"s@n.de", u"Betreff", u"A\r\nb@c\r\n\r\nText & mehr"),
              u"s@n.de\r\nBetreff\r\n\r\nA\r\nb@c\r\n\r\nText & mehr");
}

} // namespace
} // namespace lvt
