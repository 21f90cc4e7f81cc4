/*
 * Named constants for the command module's command strings, in groups: file, object palette, edit,
 * page, modes, colours and windows, code-run commands, stamp categories, context-menu helpers and
 * keys. Each is an inline constexpr char array whose text is the same as its identifier, so one
 * definition serves every translation unit that includes the header. Callers pass them where a
 * const char * command name is expected, as ExecForm does with cmd::PrintDlg1 and the command
 * column of its button table. The string, not the identifier, is the key that lookups compare.
 */
#pragma once
// The names of the commands of the command module, one constant each, in the
// order of the command table. Code that wires, enables or runs a command
// names it through these, so that a misspelt name does not compile.

namespace mirtas::cmd {
// file
inline constexpr char NewFile[] = "NewFile";
// Each string is turned into a QString with fromLatin1 before lookup, so only ASCII characters
// belong here.
inline constexpr char FileOpen[] = "FileOpen";
inline constexpr char FileInsertMenu[] = "FileInsertMenu";
inline constexpr char BookMenu[] = "BookMenu";
inline constexpr char FileSaveAs1[] = "FileSaveAs1";
inline constexpr char FileSaveAs3[] = "FileSaveAs3";
inline constexpr char FileSave[] = "FileSave";
inline constexpr char PrintDlg2[] = "PrintDlg2";
inline constexpr char PrintDlg1[] = "PrintDlg1";
inline constexpr char Quit[] = "Quit";
inline constexpr char Quit_All[] = "Quit_All";
inline constexpr char OpenHolder[] = "OpenHolder";

// object palette
inline constexpr char FigureObjs[] = "FigureObjs";
inline constexpr char MathTools[] = "MathTools";
inline constexpr char TextObjs[] = "TextObjs";
inline constexpr char FunctionObjs[] = "FunctionObjs";
inline constexpr char UserObj[] = "UserObj";
inline constexpr char FunctionTopDraw[] = "FunctionTopDraw";

// edit
inline constexpr char EditUndo[] = "EditUndo";
inline constexpr char ClearSelect[] = "ClearSelect";
inline constexpr char ObjRock[] = "ObjRock";
inline constexpr char ObjCut[] = "ObjCut";
inline constexpr char ObjCopy[] = "ObjCopy";
inline constexpr char ObjPaste[] = "ObjPaste";
inline constexpr char SelectAll[] = "SelectAll";
inline constexpr char ObjDelete[] = "ObjDelete";
inline constexpr char Spoit[] = "Spoit";
inline constexpr char Coating[] = "Coating";

// page
inline constexpr char AddPage[] = "AddPage";
inline constexpr char PrePage[] = "PrePage";
inline constexpr char NextPage[] = "NextPage";
inline constexpr char PageNo[] = "PageNo";
inline constexpr char CommonPage[] = "CommonPage";
inline constexpr char PageList[] = "PageList";
inline constexpr char DeletePage[] = "DeletePage";
inline constexpr char WinSize[] = "WinSize";

// modes
inline constexpr char ObjLink[] = "ObjLink";
// The identifier and its string are spelt the same; a lookup uses the string, so the text itself
// must stay as it is even if the identifier is renamed.
inline constexpr char Revesing[] = "Revesing";
inline constexpr char TurnUpside[] = "TurnUpside";
inline constexpr char GrabRotate[] = "GrabRotate";
inline constexpr char AdsorbMode[] = "AdsorbMode";
inline constexpr char ShowProperty[] = "ShowProperty";
inline constexpr char SetMonitor[] = "SetMonitor";

// colours and windows
inline constexpr char LineClr[] = "LineClr";
inline constexpr char FaceClr[] = "FaceClr";
inline constexpr char ObjectWindow[] = "ObjectWindow";
inline constexpr char CompositWindow[] = "CompositWindow";
inline constexpr char ColorPick[] = "ColorPick";
inline constexpr char VersionInfo[] = "VersionInfo";

// run by code, buttons and the lesson window
inline constexpr char Execute[] = "Execute";
inline constexpr char Authoring[] = "Authoring";
inline constexpr char PageSelect[] = "PageSelect";
inline constexpr char InsertFile[] = "InsertFile";
inline constexpr char ResetPage[] = "ResetPage";
inline constexpr char PageSave[] = "PageSave";
inline constexpr char PageLoad[] = "PageLoad";

// stamp categories
inline constexpr char Stamp1[] = "Stamp1";
inline constexpr char Stamp2[] = "Stamp2";
inline constexpr char Stamp3[] = "Stamp3";
inline constexpr char Stamp4[] = "Stamp4";
inline constexpr char Stamp5[] = "Stamp5";
inline constexpr char Stamp6[] = "Stamp6";
inline constexpr char Stamp7[] = "Stamp7";
inline constexpr char Stamp8[] = "Stamp8";
inline constexpr char Stamp9[] = "Stamp9";
inline constexpr char Stamp10[] = "Stamp10";
inline constexpr char Stamp11[] = "Stamp11";
inline constexpr char Stamp12[] = "Stamp12";
inline constexpr char Stamp13[] = "Stamp13";
inline constexpr char Stamp14[] = "Stamp14";
inline constexpr char Stamp15[] = "Stamp15";

// hidden helpers of the context menu
inline constexpr char ShortCutAction[] = "ShortCutAction";
// These have no button in ExecForm's tool table.
inline constexpr char PopupMenuSet1[] = "PopupMenuSet1";
inline constexpr char PopupMenuSet2[] = "PopupMenuSet2";
inline constexpr char PopupMenuSet3[] = "PopupMenuSet3";
inline constexpr char MainMenuDisable[] = "MainMenuDisable";
inline constexpr char MainMenuEnable[] = "MainMenuEnable";

// the keys (1 pixel, 10 with Shift; Tab walks the objects)
inline constexpr char LEFTArrow[] = "LEFTArrow";
inline constexpr char RightArrow[] = "RightArrow";
inline constexpr char UpArrow[] = "UpArrow";
inline constexpr char DownArrow[] = "DownArrow";
inline constexpr char SftLEFTArrow[] = "SftLEFTArrow";
inline constexpr char SftRightArrow[] = "SftRightArrow";
inline constexpr char SftUpArrow[] = "SftUpArrow";
inline constexpr char SftDownArrow[] = "SftDownArrow";
inline constexpr char TabKey[] = "TabKey";

} // namespace mirtas::cmd
