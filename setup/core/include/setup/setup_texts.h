// Setup's fixed texts. They are not translated.
#pragma once

namespace qm::setup {

// GetVersionName leaves the name it is given as it was when the INI file has no version, so a
// default can be passed in.
inline constexpr const char* kDefaultVersionName = "Quillmark";
inline constexpr const char* kWelcomeCaption = "[Welcome to use]";
inline constexpr const char* kVersionLabel = "[Version]:";
inline constexpr const char* kLanguageLabel = "[Language]:";
inline constexpr const char* kPathLabel = "[Path]:";
inline constexpr const char* kBrowseButton = "...";
inline constexpr const char* kInstallButton = "[Install]";
inline constexpr const char* kCancelButton = "[Cancel]";
// In Qt menus the '&' makes the next letter the access key and is not displayed. This is the one
// text here with characters outside ASCII, so it depends on being decoded in the right encoding.
inline constexpr const char* kAboutMenuItem = "关于 Setup(&A)...";
inline constexpr const char* kBrowseTitle = " ";
// The prefixes end in '_' and the suffixes below begin with a blank, so they join to a name
// without a separator.
inline constexpr const char* kCorelPrefix = "CorelDraw_";
inline constexpr const char* kAutoCadPrefix = "AutoCAD_";
inline constexpr const char* kChineseSuffix = " [chinese]";
inline constexpr const char* kEnglishSuffix = " [english]";
inline constexpr const char* kFinish = "[Finish]!";
inline constexpr const char* kInstallStopped = "[Install stopped]!";
inline constexpr const char* kDeviceManagerCaption = "[Device manager]";
inline constexpr const char* kHardwareScanning = "[Hardware scanning]...";

inline constexpr const char* kCorelNotFound = "[Can not find CorelDRAW version]!";
inline constexpr const char* kCorelNotSupported = "[Can not support CorelDRAW version]!";
inline constexpr const char* kAutoCadNotFound = "[Can not find AutoCAD version]!";
inline constexpr const char* kAutoCadNotSupported = "[Can not support AutoCAD version]!";

// Step names of the report.
inline constexpr const char* kStepFolder = "install folder";
// Step names are also the keys of StepReport::Find, so they must stay distinct.
inline constexpr const char* kStepCopy = "copy";
inline constexpr const char* kStepProgram = "program";
inline constexpr const char* kStepShortcut = "shortcut";
// The extension has to agree with the glob in MimePackageText.
inline constexpr const char* kStepAssociation = "file type .xj";
inline constexpr const char* kStepLanguage = "language";
inline constexpr const char* kStepRegistry = "registry";
inline constexpr const char* kStepDriver = "controller access";
// Shared by the additions for both drawing programs.
inline constexpr const char* kStepAdditions = "drawing program";
inline constexpr const char* kStepRescan = "device rescan";

} // namespace qm::setup
