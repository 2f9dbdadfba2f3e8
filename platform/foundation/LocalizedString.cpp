/*
 * Turns a key into translated text by picking a language folder, reading the named table from it
 * and keeping that table in memory. One process-wide state object holds the preferences, the
 * choice and the tables, and each public function takes its mutex before touching them. Lookups
 * first run the choice step, which returns early while nothing has changed and otherwise empties
 * the tables, so a lookup never meets a table of another language or resources folder.
 */
#include "foundation/LocalizedString.h"

#include "foundation/Bundle.h"
#include "foundation/ConsoleLog.h"
#include "foundation/Dictionary.h"
#include "foundation/PropertyList.h"
#include "foundation/String.h"

#include <sys/stat.h>

#include <cstdlib>
#include <map>
#include <mutex>

namespace foundation {

namespace {

struct LocalizationState {
    std::mutex lock;
    std::vector<std::string> preferred; // empty: the environment's
    // What the cached tables were read for.
    std::string resources;
    // Empty when no candidate had a folder; lookups then skip the tables.
    std::string language;
    bool chosen = false;
    std::map<std::string, Ref<Dictionary>, std::less<>> tables;
};

LocalizationState& State()
{
    static LocalizationState state;
    return state;
}

bool IsDirectory(const std::string& path)
{
    struct stat status;
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// "fr_FR.UTF-8@euro" -> "fr_FR"; "C" and "POSIX" -> "".
std::string NormalizedLocale(std::string_view locale)
{
    size_t end = locale.find_first_of(".@");
    std::string name(locale.substr(0, end));
    if (name == "C" || name == "POSIX")
        return {};
    return name;
}

void AddCandidate(std::vector<std::string>& list, const std::string& name)
{
    if (name.empty())
        return;
    // The first occurrence keeps its place, so the order of preference survives.
    for (const std::string& present : list)
        if (present == name)
            return;
    list.push_back(name);
}

// Each preferred name as given, then its bare language.
std::vector<std::string> CandidateLanguages(const std::vector<std::string>& preferred)
{
    std::vector<std::string> names = preferred;
    if (names.empty()) {
        if (const char* languages = std::getenv("LANGUAGE")) {
            std::string_view rest(languages);
            // "fr:de" gives "fr", then "de". An empty part, as in "fr::de", is added too and
            // dropped later with the other empty names.
            while (!rest.empty()) {
                size_t colon = rest.find(':');
                names.emplace_back(rest.substr(0, colon));
                if (colon == std::string_view::npos)
                    break;
                rest.remove_prefix(colon + 1);
            }
        }
        // These add to the list instead of replacing it, so a language without a folder falls
        // through to the next variable.
        for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
            const char* value = std::getenv(variable);
            if (value && *value)
                names.emplace_back(value);
        }
    }
    std::vector<std::string> candidates;
    for (const std::string& raw : names) {
        std::string name = NormalizedLocale(raw);
        if (name.empty())
            continue;
        // "pt_BR" followed by "pt_PT" gives "pt_BR", "pt", "pt_PT": the bare language comes ahead
        // of the next preference.
        AddCandidate(candidates, name);
        size_t separator = name.find_first_of("_-");
        if (separator != std::string::npos)
            AddCandidate(candidates, name.substr(0, separator));
    }
    return candidates;
}

// Chooses the language for the current resources; drops the cached tables
// when the choice changed. Called with the lock held.
void ChooseLanguageLocked(LocalizationState& state)
{
    std::string resources = Bundle_ResourcesDirectory();
    if (state.chosen && resources == state.resources)
        return;
    state.resources = resources;
    state.language.clear();
    state.tables.clear();
    // Set before the search, so that finding no folder is remembered as well and the disk is not
    // searched on each call.
    state.chosen = true;
    if (resources.empty())
        return;
    for (const std::string& candidate : CandidateLanguages(state.preferred)) {
        // A candidate becomes part of a folder name, so one holding a slash is passed over.
        if (candidate.find('/') != std::string::npos || candidate == "..")
            continue;
        if (IsDirectory(PathByAppendingComponent(resources, candidate + ".lproj"))) {
            state.language = candidate;
            return;
        }
    }
}

Ref<Dictionary> ReadTable(const std::string& resources, const std::string& language, const std::string& table)
{
    std::string path = PathByAppendingComponent(PathByAppendingComponent(resources, language + ".lproj"),
                                                table + ".strings");
    struct stat status;
    // No such file: an empty table without a log line. The caller caches it like a real one, so
    // the file is not looked for again until the tables are dropped.
    if (stat(path.c_str(), &status) != 0)
        return Dictionary::Make();
    std::string error;
    Ref<Object> root = PropertyList_ReadFile(path.c_str(), &error);
    if (Dictionary* dictionary = As<Dictionary>(root.Get()))
        return RetainRef(dictionary);
    ConsoleLog("LocalizedString: the table %s is not readable (%s)", path.c_str(),
               error.empty() ? "not a dictionary" : error.c_str());
    return Dictionary::Make();
}

} // namespace

std::string LocalizedString(std::string_view key, std::string_view value, std::string_view table)
{
    std::string tableName = table.empty() ? std::string("Localizable") : std::string(table);
    Ref<String> translation;
    {
        LocalizationState& state = State();
        std::lock_guard<std::mutex> guard(state.lock);
        ChooseLanguageLocked(state);
        if (!state.language.empty() && tableName.find('/') == std::string::npos) {
            auto found = state.tables.find(tableName);
            if (found == state.tables.end())
                found = state.tables.emplace(tableName, ReadTable(state.resources, state.language, tableName)).first;
            // Take a reference while the lock is held: once it is released, another thread may
            // change the language and drop the table that owns this text.
            translation = RetainRef(As<String>(found->second->ObjectForKey(key)));
        }
    }
    if (translation)
        return std::string(translation->View());
    return std::string(value.empty() ? key : value);
}

void LocalizedString_SetPreferredLanguages(const std::vector<std::string>& languages)
{
    LocalizationState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    state.preferred = languages;
    // The tables stay until the next choice, which sees this flag and clears them.
    state.chosen = false;
}

std::string LocalizedString_CurrentLanguage()
{
    LocalizationState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    ChooseLanguageLocked(state);
    return state.language;
}

} // namespace foundation
