/*
 * Looks up the program's texts in a message catalogue through the toolkit's translations.
 * use_language() installs a translations object whose loader searches the given folders and checks
 * the file before the toolkit parses it. tr(), tr_in() and tr_plural() then read from that shared
 * object, and fall back to the source text when it has no translation. Texts fetched before
 * use_language() runs do not change afterwards. ToolkitTranslator offers the same lookups to code
 * that takes a Translator.
 */
#include "ui_text.h"

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/translation.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "config_repair.h"
#include "file_reader.h"
#include "message_catalogue.h"
#include "wx_text.h"

namespace {

// A copy the toolkit's buffer owns and frees.
char* strdup_bytes(const std::string& bytes) {
    // Allocated with malloc because the buffer that takes ownership releases it with free. The
    // bytes are copied by size, as a catalogue holds zero bytes between its strings.
    auto* copy = static_cast<char*>(std::malloc(bytes.size() + 1));
    std::memcpy(copy, bytes.data(), bytes.size());
    copy[bytes.size()] = '\0';
    return copy;
}

// Reads the program's catalogue from the given folders only, in order.
class CatalogueLoader : public wxTranslationsLoader {
public:
    explicit CatalogueLoader(std::vector<std::string> folders) : folders_(std::move(folders)) {}

    wxMsgCatalog* LoadCatalog(const wxString& domain, const wxString& language) override {
        const wxString path = find(domain, language);
        if (path.empty()) return nullptr;
        // Checked before the toolkit parses it: its parser does not survive a file cut short.
        const FileBytes read = read_regular_file(path.utf8_string(), kFileSizeCap);
        const auto checked = check_catalogue(read.bytes);
        if (!checked) {
            std::fprintf(stderr, "wbtimer: the catalogue %s is damaged; the texts stay Japanese\n",
                         path.utf8_str().data());
            return nullptr;
        }
        if (checked->dropped > 0) {
            std::fprintf(stderr,
                         "wbtimer: %d translations of %s do not fit their texts and are left out\n",
                         checked->dropped, path.utf8_str().data());
        }
        // The toolkit gets the bytes check_catalogue() returned, not the path, so it never parses
        // the file as read from disk.
        return wxMsgCatalog::CreateFromData(
            wxScopedCharBuffer::CreateOwned(strdup_bytes(checked->file), checked->file.size()),
            domain);
    }

    wxArrayString GetAvailableTranslations(const wxString& domain) const override {
        wxArrayString languages;
        for (const Language language : {Language::English}) {
            if (!find(domain, language_code(language)).empty())
                languages.push_back(language_code(language));
        }
        return languages;
    }

private:
    // The first folder that has the file wins; an empty string means none does.
    wxString find(const wxString& domain, const wxString& language) const {
        for (const std::string& folder : folders_) {
            const wxString path =
                wxString::FromUTF8(folder) + "/" + language + "/LC_MESSAGES/" + domain + ".mo";
            if (wxFileName::FileExists(path)) return path;
        }
        return wxString();
    }

    std::vector<std::string> folders_;
};

class ToolkitTranslator : public Translator {
public:
    std::string text(const char* source) const override { return tr(source).utf8_string(); }
    std::string plural(const char* one, const char* other, unsigned long n) const override {
        return tr_plural(one, other, n).utf8_string();
    }
};

}  // namespace

std::vector<std::string> catalogue_folders(const std::string& executable) {
    // For /usr/lib/wbtimer/wbtimer the two removals leave /usr, and the appends give
    // /usr/share/locale. Clearing the full name drops the executable's own.
    wxFileName beside(wxString::FromUTF8(executable));
    beside.RemoveLastDir();
    beside.RemoveLastDir();
    beside.AppendDir("share");
    beside.AppendDir("locale");
    beside.SetFullName(wxString());
    return {beside.GetPath().utf8_string(), WBTIMER_INSTALLED_LOCALE_DIR};
}

void use_language(Language language) {
    auto translations = std::make_unique<wxTranslations>();
    if (language != Language::Japanese) {
        // Read from the kernel: the toolkit's own answer needs the application object, and the
        // command line speaks before there is one.
        std::error_code error;
        const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
        // The translations object takes ownership of the loader.
        translations->SetLoader(new CatalogueLoader(catalogue_folders(executable.string())));
        translations->SetLanguage(language_code(language));
        // A missing catalogue leaves the texts Japanese; the toolkit's complaint is not the user's.
        const wxLogNull quiet;
        // The last argument names the language of the source texts. The toolkit assumes English by
        // default, and would then see no need to load an English catalogue.
        translations->AddCatalog(kTextDomain, wxLANGUAGE_JAPANESE);
    }
    // Set takes ownership and deletes any earlier translations object.
    wxTranslations::Set(translations.release());
}

void follow_the_desktops_messages() { std::setlocale(LC_MESSAGES, ""); }

Language language_in_use() {
    // Asks what was loaded, not what was requested, so a missing or rejected catalogue counts as
    // Japanese.
    const wxTranslations* translations = wxTranslations::Get();
    return translations != nullptr && translations->IsLoaded(kTextDomain) ? Language::English
                                                                          : Language::Japanese;
}

wxString tr(const char* source) {
    return wxGetTranslation(wxString::FromUTF8(source), kTextDomain);
}

wxString tr_in(const char* context, const char* source) {
    return wxGetTranslation(wxString::FromUTF8(source), kTextDomain, context);
}

wxString tr_plural(const char* one, const char* other, unsigned long n) {
    return wxGetTranslation(wxString::FromUTF8(one), wxString::FromUTF8(other), n, kTextDomain);
}

const Translator& interface_texts() {
    // Built at the first call and kept until the process ends, so callers may hold the reference.
    static const ToolkitTranslator translator;
    return translator;
}

wxString shown_end_message(const std::string& stored) {
    return stored == kDefaultEndMessage ? tr(kDefaultEndMessage) : from_utf8(stored);
}

std::string stored_end_message(const wxString& shown) {
    // Undoes shown_end_message(): the translated default is stored as its source text, so it still
    // follows the language if that changes later. A user who types exactly the translated default
    // gets the same.
    if (shown == tr(kDefaultEndMessage)) return kDefaultEndMessage;
    return shown.utf8_string();
}
