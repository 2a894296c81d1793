// The toolbar button Setup adds to a CorelDRAW workspace (DRAWUIConfig.xml):
// the button under the first "items" element, its toolbar under the first
// "commandBars" and the toolbar's place under the first "dockBar". The file
// is changed by inserting the missing groups and nothing else, in its own
// encoding (UTF-8 or UTF-16, with its byte-order mark when it had one).
#pragma once

#include <string>
#include <string_view>

namespace qm::setup {

inline constexpr const char* kButtonGuid = "334434d6-f807-4d8e-8a38-e053cc6d6b8e";
inline constexpr const char* kToolbarGuid = "045480c3-2a70-481c-b431-f4ab1e9e769c";

enum class PatchResult {
    NoFile,        // nothing at the path
    Patched,       // groups added; a backup was made first
    AlreadyThere,  // every group present; the file is untouched
    Damaged,       // not readable XML in UTF-8 or UTF-16; untouched
    MissingParent, // "items", "commandBars" or "dockBar" missing; untouched
    WriteFailed,   // the backup or the new file could not be written; untouched
};

// The groups missing from the document, inserted; the document as it was
// when nothing is missing. Damaged or MissingParent leave out untouched.
PatchResult PatchWorkspaceBytes(std::string_view bytes, std::string& out);

// Patches the file at path; backupPath receives the backup's path.
PatchResult PatchCorelWorkspace(const std::string& path, std::string* backupPath = nullptr);

// The button's image: base64 in lines of 72 characters joined by blanks.
const std::string& ButtonImageText();

const char* PatchResultText(PatchResult result);

} // namespace qm::setup
