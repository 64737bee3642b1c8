/*
 * Turns a page message or combo entry into display text. With a language module loaded, each
 * string ID is looked up through LookupText. Without one, the built-in string is used, and a null
 * built-in string gives an empty text.
 */
#include "settings/options_messages.h"

#include "common/texts.h"

namespace lvt {
namespace {

std::u16string Pick(bool languageModuleLoaded, uint64_t module, uint32_t id,
                    const char16_t* builtIn) {
    // With a module loaded the built-in text plays no part, even when LookupText returns an empty
    // text.
    if (languageModuleLoaded) {
        return LookupText(true, module, id);
    }
    return builtIn ? std::u16string(builtIn) : std::u16string();
}

} // namespace

PageMessageTexts ResolvePageMessage(const PageMessage& message, bool languageModuleLoaded,
                                    uint64_t module) {
    PageMessageTexts out;
    out.text = Pick(languageModuleLoaded, module, message.textId, message.builtInText);
    out.caption = Pick(languageModuleLoaded, module, message.captionId, message.builtInCaption);
    return out;
}

std::u16string ChoiceText(const TextChoice& choice, bool languageModuleLoaded, uint64_t module) {
    return Pick(languageModuleLoaded, module, choice.textId, choice.builtIn);
}

} // namespace lvt
