#pragma once
// Messages and combo-box texts of the Options dialog pages. The page functions
// only say which message is due; the dialog shows it. Each message carries its
// string IDs for a loaded language library and the built-in texts used
// without one.
#include <cstdint>
#include <string>

namespace lvt {

enum class PageMessageIcon : uint8_t { Error, Question };
// Owner window of the message box.
enum class PageMessageOwner : uint8_t { None, Page, MainWindow };

struct PageMessage {
    uint32_t textId;
    const char16_t* builtInText; // without a language library (nullptr: empty)
    uint32_t captionId;
    const char16_t* builtInCaption;
    PageMessageIcon icon;
    PageMessageOwner owner;
    bool yesNo; // a question with Yes and No; else just OK
};

struct PageMessageTexts {
    std::u16string text;
    std::u16string caption;
};

// With a language library the texts of the IDs, otherwise the built-in texts.
PageMessageTexts ResolvePageMessage(const PageMessage& message, bool languageModuleLoaded,
                                    uint64_t module);

// One entry of a combo box: the library text of textId, or builtIn without a
// library. (Some combo entries show built-in texts that differ from the
// fallbacks of the same IDs elsewhere, so the built-in text is kept here.)
struct TextChoice {
    uint32_t textId;
    const char16_t* builtIn;
};

std::u16string ChoiceText(const TextChoice& choice, bool languageModuleLoaded, uint64_t module);

} // namespace lvt
