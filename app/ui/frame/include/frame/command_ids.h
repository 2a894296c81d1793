// Command ids of the main program's menus, toolbars and accelerators.
#pragma once

namespace cmd {

// CommandActions keys its map by these numbers, so two commands with the same value would share
// one entry.
inline constexpr int kFileNew = 57600;
inline constexpr int kFileOpen = 57601;
inline constexpr int kFileSave = 57603;
inline constexpr int kFileSaveAs = 57604;
inline constexpr int kPrintSetup = 57606;
inline constexpr int kPrint = 57607;
inline constexpr int kPrintPreview = 57609;
// The recent-file index is the id minus this one: 57618 is index 2.
inline constexpr int kRecentFile1 = 57616; // to 57619
inline constexpr int kCopy = 57634;
inline constexpr int kCut = 57635;
inline constexpr int kPaste = 57637;
inline constexpr int kUndo = 57643;
inline constexpr int kRedo = 57644;
inline constexpr int kAbout = 57664;
inline constexpr int kExit = 57665;
inline constexpr int kNextPane = 57680;
inline constexpr int kPrevPane = 57681;
inline constexpr int kSystemBar = 59392;
inline constexpr int kStatusBar = 59393;

inline constexpr int kImport = 32771;
inline constexpr int kEditBar = 32813;
inline constexpr int kLayersBar = 32814;
inline constexpr int kAlignBar = 32815;
inline constexpr int kControlDock = 32816;
inline constexpr int kSetKnifeOrigin = 32810;
inline constexpr int kOutputBar = 32880;
// The other layer buttons do not follow on directly: they are 32831 to 32849, so adding a layer
// index to this id does not give a button.
inline constexpr int kFirstColour = 32818;

} // namespace cmd
