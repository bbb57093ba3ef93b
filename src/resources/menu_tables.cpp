/*
 * Describes the program's menus as flat rows of id, text and nesting depth, and gives them to the
 * platform layer. An entry belongs to the nearest entry above it with a smaller depth, so the
 * order of rows is part of the structure: 2602 at depth 2 hangs under 2600 at depth 1, which hangs
 * under 2500 at depth 0. The three arrays are gathered in one table of templates, which both
 * functions use.
 */
#include "resources/menu_tables.h"

#include <array>
#include <iterator>

namespace {

// A null text, with id 0, makes a row a separator; the toolbar's empty strings are ordinary items.
constexpr const char* kSeparator = nullptr;

// clang-format off
constexpr MenuItemTemplate kMainMenu[] = {
    {2401, "ファイル(~F)", 0},
        {2402, "新規(~N)", 1},
        {2403, "オープン(~O)...", 1},
        {0, kSeparator, 1},
        {2404, "保存(~S)...", 1},
        {2405, "別名保存(~A)...", 1},
    {2500, "編集(~E)", 0},
        {2507, "アンドゥー\tAlt+Backspace", 1},
        {0, kSeparator, 1},
        {2503, "削除\tShift+Delete", 1},
        {2504, "コピー\tCtrl+Insert", 1},
        {2505, "貼付\tShift+Insert", 1},
        {0, kSeparator, 1},
        {2600, "やり直し(~R)", 1},
            {2602, "起動時内容で(~M)", 2},
            {2601, "ディスクから(~D)", 2},
    {3000, "オプション(~O)", 0},
        {3100, "前景色(~F)", 1},
            {3110, "~Black", 2},
            {3120, "B~lue", 2},
            {3130, "~Red", 2},
            {3140, "~Default", 2},
        {3200, "背景色(~B)", 1},
            {3210, "~Yellow", 2},
            {3220, "~Pink", 2},
            {3230, "~Cyan", 2},
            {3240, "~Default", 2},
        {0, kSeparator, 1},
        {3405, "メニューバー(~M)", 1},
        {3400, "ツールバー(~T)", 1},
            {3420, "表示", 2},
            {3430, "設定...", 2},
        {0, kSeparator, 1},
        {3350, "設定(~S)...", 1},
        {3410, "キー割り当て(~K)...", 1},
        {3300, "フォント(~O)...", 1},
    {9000, "ヘルプ(~H)", 0},
        {9400, "ヘルプ索引(~I)...", 1},
        {9200, "ヘルプ一般(~G)...", 1},
        {9100, "ヘルプ使用方法(~U)...", 1},
        {0, kSeparator, 1},
        {9600, "製品情報(~P)...", 1},
};

// Copy and delete repeat the main menu's ids 2504 and 2503, so a choice here carries the same id.
constexpr MenuItemTemplate kBlockMenu[] = {
    {2501, "取り消し", 0},
    {0, kSeparator, 0},
    {2510, "ブロック操作", 0},
        {2504, "コピー", 1},
        {2503, "削除", 1},
};

// The toolbar's own pictures come with the toolbar; until then each button
// shows a plain one.
constexpr MenuItemTemplate kToolbar[] = {
    {2201, "", 0}, {2202, "", 0}, {2203, "", 0}, {2204, "", 0}, {2205, "", 0},
    {2206, "", 0}, {2207, "", 0}, {2208, "", 0}, {2209, "", 0}, {2210, "", 0},
};
// clang-format on

constexpr std::array kTemplates{
    MenuTemplate{kMainMenuId, MenuKind::ActionBar, kMainMenu, std::size(kMainMenu)},
    MenuTemplate{kBlockMenuId, MenuKind::Popup, kBlockMenu, std::size(kBlockMenu)},
    MenuTemplate{kToolbarMenuId, MenuKind::Toolbar, kToolbar, std::size(kToolbar)},
};

}  // namespace

// The span views a constant with static storage, so it stays valid while the program runs.
std::span<const MenuTemplate> EditorMenuTemplates() { return kTemplates; }

void RegisterEditorMenus() { PlatformRegisterMenuTemplates(kTemplates.data(), kTemplates.size()); }
