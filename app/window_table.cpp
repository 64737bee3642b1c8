/*
 * Builds the window table from the registry rows and answers lookups on it. Each lookup is a
 * linear scan that returns the first matching row, or nullptr. The folder lists walk the rows in
 * registry order.
 */
#include "app/window_table.h"

#include "app/window_registry.h"

namespace lvt {
namespace {

// Reorders a registry row into FunctionWindowInfo field order. NAME is stringised into the report
// folder, so SDR becomes u"SDR", and the dialog procedure column is dropped.
#define LVT_WINDOW_INFO(code, name, open, dialog, slot, changed, kind, prefix, extra, keep, text,  \
                        proc)                                                                      \
    {code, open, dialog, slot, changed, u"" #name, text, kind, prefix, extra, keep != 0},

const FunctionWindowInfo kWindows[] = {LVT_FUNCTION_WINDOWS(LVT_WINDOW_INFO)};

#undef LVT_WINDOW_INFO

} // namespace

const FunctionWindowInfo* WindowTableBegin() {
    return kWindows;
}
const FunctionWindowInfo* WindowTableEnd() {
    return kWindows + sizeof kWindows / sizeof kWindows[0];
}

const FunctionWindowInfo* FindWindowByCode(uint32_t code) {
    for (const FunctionWindowInfo& w : kWindows) {
        if (w.code == code) {
            return &w;
        }
    }
    return nullptr;
}

const FunctionWindowInfo* FindWindowByOpenMessage(uint32_t message) {
    for (const FunctionWindowInfo& w : kWindows) {
        if (w.openMessage == message) {
            return &w;
        }
    }
    return nullptr;
}

const FunctionWindowInfo* FindWindowByReportKind(int kind) {
    for (const FunctionWindowInfo& w : kWindows) {
        if (w.reportKind == kind) {
            return &w;
        }
    }
    return nullptr;
}

std::vector<std::u16string> FunctionDataFolders() {
    std::vector<std::u16string> out;
    for (const FunctionWindowInfo& w : kWindows) {
        out.push_back(w.folder);
        if (w.extraFolder) {
            out.push_back(w.extraFolder);
        }
    }
    return out;
}

// keepReports removes only the window's own report folder; its further folder is listed
// regardless.
std::vector<std::u16string> CleanedReportFolders() {
    std::vector<std::u16string> out;
    for (const FunctionWindowInfo& w : kWindows) {
        if (!w.keepReports) {
            out.push_back(w.folder);
        }
        if (w.extraFolder) {
            out.push_back(w.extraFolder);
        }
    }
    return out;
}

uint32_t NormaliseStartPage(uint32_t startupPage) {
    // 0 and 9999999 become 120, the code of the cutting-data row. Any other value passes through
    // unchanged, even one that has no row in the table.
    return (startupPage == 0 || startupPage == 9999999) ? 120 : startupPage;
}

} // namespace lvt
