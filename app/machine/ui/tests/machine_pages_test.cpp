// The eight pages: typed text to stored value to shown text, refusals, the
// machine name, the axis groups, the lists and the cut page's enabling.
#include "options_fixture.h"

#include "option_dialogs/circle_speed_dlg.h"
#include "option_dialogs/engrave_options_dlg.h"

#include <QHeaderView>
#include <QRadioButton>
#include <QTableWidget>

#include <climits>

namespace machine::test {
namespace {

// Types text into the dialog's pages, saves, and checks both the value in g_SysConfig and the text
// the next opening shows. Edits reach the record through Save, so tests look at widgets before it
// and at the record after it. Tables of cases cover limits and refusals; the later tests cover
// lists, whose row dialogs are answered by functions queued in nested, and the enabling of
// controls. A loop ends its round with dialog.reset(), so that the next Open loads the record
// anew.
struct TypedCase {
    Page page;
    // Unique within one page only: 1019 is PulseUnitY on the WorkTable page but AccZ on the
    // AdvanceAxis page, so a lookup needs the page as well.
    int id;
    const char* typed;
    double (*stored)(const SysConfig&);
    double expected;
    const char* shown; // the text the next opening shows
};

// A macro, because a member path such as WorkBench.RangeX cannot be passed as an argument. The
// lambda captures nothing and so converts to the function pointer in TypedCase. The cast lets int
// and double fields share one type; even INT_MAX is exact in a double.
#define STORED(expr) [](const SysConfig& c) { return static_cast<double>(c.expr); }

TEST_F(OptionsTest, TypedTextIsStoredWithinItsLimitsAndShownSoNextTime)
{
    // Most rows step over one limit and expect the nearest allowed value: "-4" home times become
    // 0, and "150" for the power becomes 100. "99999999999" does not fit an int and ends at
    // INT_MAX instead of wrapping round. "12.34" is stored in full and merely shown as "12.3", and
    // the blanks around " 0.00625 " are ignored.
    const TypedCase cases[] = {
        {Page::General, 1187, "-4", STORED(HomeWorkTimes), 0, "0"},
        {Page::General, 1187, "3", STORED(HomeWorkTimes), 3, "3"},
        {Page::MotionCard, 1137, "150", STORED(LaserMaxPower), 100, "100.0"},
        {Page::MotionCard, 1137, "1", STORED(LaserMaxPower), 2, "2.0"},
        {Page::WorkTable, 1022, "0", STORED(WorkBench.StartSpeed), 0.1, "0.1"},
        {Page::WorkTable, 1033, "0", STORED(WorkBench.MoveSlowerSpeed), 0.1, "0.1"},
        {Page::WorkTable, 1024, "5000000", STORED(WorkBench.WorkAcc), 1000000, "1000000.0"},
        {Page::WorkTable, 1034, "-3", STORED(WorkBench.HeaderDistance), 0, "0.0"},
        {Page::WorkTable, 1100, "3", STORED(WorkBench.RangeX), 10, "10"},
        {Page::WorkTable, 1102, "99999999999", STORED(WorkBench.RangeY), INT_MAX, "2147483647"},
        {Page::WorkTable, 1099, "0", STORED(WorkBench.PulseUnitX), 1e-8, "0.0000000100"},
        {Page::WorkTable, 1019, " 0.00625 ", STORED(WorkBench.PulseUnitY), 0.00625, "0.0062500000"},
        {Page::AdvanceAxis, 1168, "0", STORED(AdvanceAxis.StartSpeedZ), 0.1, "0.1"},
        {Page::AdvanceAxis, 1019, "0", STORED(AdvanceAxis.AccZ), 1, "1.0"},
        {Page::AdvanceAxis, 1165, "0", STORED(AdvanceAxis.PulseUnitZ), 1e-9, "0.0000000010"},
        {Page::AdvanceAxis, 1166, "-5", STORED(AdvanceAxis.RangeZ), 10, "10"},
        {Page::AdvanceAxis, 1174, "-5", STORED(AdvanceAxis.RangeU), 10, "10"},
        {Page::AdvanceAxis, 1026, "12.34", STORED(AdvanceAxis.MoveSlowerSpeedU), 12.34, "12.3"},
        {Page::Cut, 1078, "5", STORED(LaserVectorCut.LaserFreq), 10, "10"},
        {Page::Cut, 1081, "200000", STORED(LaserVectorCut.CornerAcc), 100000, "100000.0000"},
        {Page::Cut, 1079, "0", STORED(LaserVectorCut.CurveDisperse), 0.0001, "0.0001"},
        {Page::Cut, 1080, "-1", STORED(LaserVectorCut.CloseBlowTime), 0, "0.0000"},
        {Page::Cut, 1027, "11", STORED(LaserVectorCut.GapY), 10, "10.0000"},
        {Page::Engrave, 1087, "5", STORED(LaserEngrave.LaserFreq), 10, "10"},
        {Page::GradeEngrave, 1092, "30000", STORED(LaserGradeEngrave.LaserFreq), 30000, "30000"},
        {Page::Hole, 1098, "3", STORED(LaserHole.LaserFreq), 10, "10"},
    };
    for (const TypedCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " " + c.typed);
        // Without the reset, values stored by earlier rows would still be in the record when the
        // next row opens the dialog.
        ResetAllSettingsToDefaults();
        Open();
        Type(c.page, c.id, QString::fromUtf8(c.typed));
        Save();
        EXPECT_TRUE(messages.Requests().empty());
        EXPECT_DOUBLE_EQ(c.stored(g_SysConfig), c.expected);
        // A new dialog formats the stored value, not the typed text: "0" for PulseUnitX is stored
        // as 1e-8 and comes back as "0.0000000100".
        Reopen();
        EXPECT_EQ(Shown(c.page, c.id), QString::fromUtf8(c.shown));
        dialog.reset();
    }
}

TEST_F(OptionsTest, EveryPageRefusesTextThatIsNoNumber)
{
    // One field from each of the eight pages, with the key that names it in the message. For the
    // Hole page the text becomes "T:HolePwmFreq: T:NotANumber".
    const std::tuple<Page, int, const char*> fields[] = {
        {Page::General, 1187, "HomeWorkTimes"},    {Page::MotionCard, 1137, "MaxPower"},
        {Page::WorkTable, 1030, "DatumSpeed"},     {Page::AdvanceAxis, 1176, "StartSpeed"},
        {Page::Cut, 1066, "DownToUp"},             {Page::Engrave, 1087, "EngravePwmFreq"},
        {Page::GradeEngrave, 1092, "GradeEgvPwmFreq"}, {Page::Hole, 1098, "HolePwmFreq"},
    };
    for (const auto& [page, id, key] : fields) {
        SCOPED_TRACE(key);
        messages.Clear();
        Open();
        const std::string before = ConfigText(g_SysConfig);
        Type(page, id, QStringLiteral("abc"));
        Save();
        EXPECT_EQ(MessageTexts(), (std::vector<QString>{QStringLiteral("T:%1: T:NotANumber").arg(key)}));
        EXPECT_EQ(dialog->CurrentPage(), dialog->PageAt(page));
        EXPECT_EQ(ConfigText(g_SysConfig), before);
        // No round ever writes, so the file is still absent after the last page: the refusal comes
        // before the file is touched.
        EXPECT_EQ(FileText(path), "<missing>");
        dialog.reset();
    }
}

TEST_F(OptionsTest, TheMachineNameKeepsElevenBytesAndRefusesLineBreaksAndEquals)
{
    // The limit counts UTF-8 bytes but never splits a character. Each of the Chinese characters
    // takes three bytes, so three of them use nine, and a fourth would need twelve.
    const std::pair<const char*, const char*> kept[] = {
        {"abcdefghijklmno", "abcdefghijk"}, {"激光切割机器", "激光切"}, {"laser2", "laser2"}};
    for (const auto& [typed, stored] : kept) {
        Open();
        Type(Page::MotionCard, 1138, QString::fromUtf8(typed));
        Save();
        EXPECT_STREQ(g_SysConfig.MachineName, stored);
        dialog.reset();
    }
    // Settings travel as lines of the form name=value, where a line break or an equals sign inside
    // the name would change how the line is read. The name stays "laser2", stored by the last
    // round of the loop above.
    for (const char* typed : {"abc\ndef", "a=b", "x\r"}) {
        SCOPED_TRACE(typed);
        messages.Clear();
        Open();
        Type(Page::MotionCard, 1138, QString::fromUtf8(typed));
        Save();
        EXPECT_EQ(MessageTexts(), (std::vector<QString>{"T:MachineName: T:MachineNameInvalid"}));
        EXPECT_STREQ(g_SysConfig.MachineName, "laser2");
        dialog.reset();
    }
    // A name whose bytes are no UTF-8 (from a controller) keeps them while untouched.
    std::memcpy(g_SysConfig.MachineName, "\xbc\xa4\xb9\xe2", 5);
    // The five bytes copied are the four of the name and its terminator. Decoding them to a
    // QString and encoding them again would yield replacement characters, so an untouched name
    // must be saved from its old bytes and not from the shown text.
    Open();
    Save();
    EXPECT_STREQ(g_SysConfig.MachineName, "\xbc\xa4\xb9\xe2");
}

TEST_F(OptionsTest, TheCardListIsShownOnlyAndTheAxisGroupsFollowTheGlobalCardType)
{
    // Card type, list item, then whether the Z and the U group are enabled. 3231 and 323 share
    // item 1 and offer Z alone; 222 offers neither group, 240 both.
    const std::tuple<int, int, bool, bool> cards[] = {{222, 0, false, false}, {3231, 1, true, false},
                                                      {323, 1, true, false},  {240, 2, true, true}};
    for (const auto& [card, item, z, u] : cards) {
        SCOPED_TRACE(card);
        // Set before Open, because list and groups are checked as the dialog first shows them. The
        // list itself is disabled, so the user cannot pick another card.
        g_SysConfig.CardType = card;
        Open();
        auto* list = P(Page::MotionCard).Control<QComboBox>(CMachOptMotionCardPage::kCard);
        EXPECT_FALSE(list->isEnabled());
        EXPECT_EQ(list->count(), 3);
        EXPECT_EQ(list->currentIndex(), item);
        for (int id : {1165, 1171, 1166, 1167, 1021, 1168, 1169, 1019, 1170, 1022, 1023})
            EXPECT_EQ(P(Page::AdvanceAxis).Control<QWidget>(id)->isEnabled(), z) << id;
        for (int id : {1172, 1173, 1174, 1175, 1024, 1176, 1177, 1020, 1178, 1025, 1026})
            EXPECT_EQ(P(Page::AdvanceAxis).Control<QWidget>(id)->isEnabled(), u) << id;
        dialog.reset();
    }
}

TEST_F(OptionsTest, CombosChecksAndRadiosGoBothWays)
{
    g_SysConfig.Language = 3;
    // These values lie outside what the controls offer. The pages show a usable choice in their
    // place: 7 selects the last mode, index 2, direction 5 shows "N Dir", and -2 leaves the box
    // unchecked.
    g_SysConfig.LaserMode = 7;
    g_SysConfig.WorkBench.HomeDirY = 5;
    g_SysConfig.AdvanceAxis.IfResetHomeZ = -2;
    Open();
    EXPECT_TRUE(P(Page::General).Control<QRadioButton>(1076)->isChecked());
    EXPECT_EQ(P(Page::MotionCard).Control<QComboBox>(1136)->currentIndex(), 2);
    EXPECT_EQ(P(Page::WorkTable).Control<QComboBox>(1063)->currentText(), QStringLiteral("N Dir"));
    EXPECT_FALSE(P(Page::AdvanceAxis).Control<QCheckBox>(1021)->isChecked());
    P(Page::General).Control<QRadioButton>(1075)->setChecked(true);
    P(Page::MotionCard).Control<QComboBox>(1077)->setCurrentIndex(1);
    P(Page::WorkTable).Control<QCheckBox>(1052)->setChecked(true);
    P(Page::Engrave).Control<QComboBox>(1088)->setCurrentIndex(1);
    Save();
    EXPECT_EQ(g_SysConfig.Language, 2);
    // Nobody touched this list after opening. Save stores what the control shows, so the 7 turns
    // into 2, just as direction 5 turns into 1 and the reset flag -2 into 0.
    EXPECT_EQ(g_SysConfig.LaserMode, 2);
    EXPECT_EQ(g_SysConfig.LimitLevel, 1);
    EXPECT_EQ(g_SysConfig.WorkBench.HomeDirY, 1);
    EXPECT_EQ(g_SysConfig.WorkBench.MultiLaserEn, 1);
    EXPECT_EQ(g_SysConfig.AdvanceAxis.IfResetHomeZ, 0);
    EXPECT_EQ(g_SysConfig.LaserEngrave.EngraveDir, 1);
}

// Copies the cell texts row by row for comparison. Columns are logical ones, so a header section
// moved by the user does not change the result. Each cell needs an item, since its pointer is used
// unchecked.
std::vector<std::vector<QString>> Rows(const QTableWidget& list)
{
    std::vector<std::vector<QString>> rows;
    for (int r = 0; r < list.rowCount(); ++r) {
        rows.emplace_back();
        for (int c = 0; c < list.columnCount(); ++c)
            rows.back().push_back(list.item(r, c)->text());
    }
    return rows;
}

TEST_F(OptionsTest, CircleAddExtrapolatesTheLastStepAndStopsAtFifteen)
{
    Open();
    QTableWidget& list = *static_cast<CMachOptCutPage&>(P(Page::Cut)).List();
    // Starts from an empty list. The third row begins where the second ended, at 1.0, and repeats
    // the last step: the speed goes from 10 to 20 and then to 30.
    for (int i = 0; i < 3; ++i)
        Click(Page::Cut, 1083);
    using Row = std::vector<QString>;
    EXPECT_EQ(Rows(list), (std::vector<Row>{{"0.000", "0.500", "10.000"}, {"0.500", "1.000", "20.000"},
                                            {"1.000", "1.500", "30.000"}}));
    // Three rows and thirteen more clicks would make sixteen; the last click must add nothing.
    for (int i = 0; i < 13; ++i)
        Click(Page::Cut, 1083);
    EXPECT_EQ(list.rowCount(), 15);
    dialog.reset();

    // A falling speed and a radius that does not grow: 5 and 0.5 above the last.
    CutConfig& cut = g_SysConfig.LaserVectorCut;
    cut.CLSCount = 2;
    cut.CircleSpeedRows[0] = {0, 2, 20};
    cut.CircleSpeedRows[1] = {2, 2, 10};
    Open();
    Click(Page::Cut, 1083);
    QTableWidget& again = *static_cast<CMachOptCutPage&>(P(Page::Cut)).List();
    // The start is the last end, 2. Speed fell by 10 and the radius grew by 0, so the fixed steps
    // apply: 2 + 0.5 = 2.5 and 10 + 5 = 15.
    EXPECT_EQ(Rows(again)[2], (Row{"2.000", "2.500", "15.000"}));
}

TEST_F(OptionsTest, CircleRowsDeleteModifyAndAMovedColumnChangeNoField)
{
    CutConfig& cut = g_SysConfig.LaserVectorCut;
    cut.CLSCount = 3;
    cut.CircleSpeedRows[0] = {0, 1, 10};
    cut.CircleSpeedRows[1] = {1, 2, 20};
    cut.CircleSpeedRows[2] = {2, 3, 30};
    Open();
    auto& page = static_cast<CMachOptCutPage&>(P(Page::Cut));
    // Moves the first column to the end on screen, while its logical index stays 0. A save that
    // went by screen position would mix up StartR, EndR and Speed.
    page.List()->horizontalHeader()->moveSection(0, 2);
    page.List()->selectRow(0);
    Click(Page::Cut, 1084);
    // The old first row is gone by now, so index 1 is the row from 2 to 3 with speed 30.
    page.List()->selectRow(1);
    // Queued before the click, because the click on Modify is what runs the row dialog. The typed
    // speed 0 is raised to 0.001, and the radii stay as they were.
    nested.Queue([](QDialog& d) { return TypeAndOk(d, {{qm::ui::CCircleSpeedDlg::kSpeed, "0"}}); });
    Click(Page::Cut, 1085);
    EXPECT_EQ(nested.runs, 1);
    Save();
    ASSERT_EQ(cut.CLSCount, 2);
    EXPECT_EQ(cut.CircleSpeedRows[0].StartR, 1);
    EXPECT_EQ(cut.CircleSpeedRows[0].EndR, 2);
    EXPECT_EQ(cut.CircleSpeedRows[0].Speed, 20);
    EXPECT_EQ(cut.CircleSpeedRows[1].StartR, 2);
    EXPECT_EQ(cut.CircleSpeedRows[1].EndR, 3);
    EXPECT_EQ(cut.CircleSpeedRows[1].Speed, 0.001);
    // Nothing selected: Delete and Modify do nothing.
    page.List()->clearSelection();
    Click(Page::Cut, 1084);
    Click(Page::Cut, 1085);
    EXPECT_EQ(page.List()->rowCount(), 2);
    // Still one run: Modify without a selection must not even open the row dialog.
    EXPECT_EQ(nested.runs, 1);
}

TEST_F(OptionsTest, RowCountsBeyondTheTablesAreClamped)
{
    // A count may come in larger than its table or negative. The pages limit it when they load, 99
    // to 15, -3 to 0 and 12 to 10, so that no row outside the table is read, and Save writes the
    // limited count back.
    g_SysConfig.LaserVectorCut.CLSCount = 99;
    g_SysConfig.LaserEngrave.EPICount = -3;
    g_SysConfig.LaserGradeEngrave.EPICount = 12;
    Open();
    EXPECT_EQ(static_cast<CMachOptCutPage&>(P(Page::Cut)).List()->rowCount(), 15);
    EXPECT_EQ(static_cast<CMachOptEngravePage&>(P(Page::Engrave)).List()->rowCount(), 0);
    EXPECT_EQ(static_cast<CMachOptEngravePage&>(P(Page::GradeEngrave)).List()->rowCount(), 10);
    Save();
    EXPECT_EQ(g_SysConfig.LaserVectorCut.CLSCount, 15);
    EXPECT_EQ(g_SysConfig.LaserEngrave.EPICount, 0);
    EXPECT_EQ(g_SysConfig.LaserGradeEngrave.EPICount, 10);
}

TEST_F(OptionsTest, EngraveAddPutsTheNewRowFirstAndStopsAtTen)
{
    EngraveConfig& engrave = g_SysConfig.LaserEngrave;
    engrave.EPICount = 1;
    engrave.SpeedRows[0].MinSpeed = 50;
    Open();
    // Unlike the circle list, which appends, this one inserts at the top: the row with 50 moves to
    // index 1, and the new one starts with speed 0 and acceleration 6000.
    Click(Page::Engrave, 1089);
    Save();
    ASSERT_EQ(engrave.EPICount, 2);
    EXPECT_EQ(engrave.SpeedRows[0].MinSpeed, 0);
    EXPECT_EQ(engrave.SpeedRows[0].XAcc, 6000);
    EXPECT_EQ(engrave.SpeedRows[1].MinSpeed, 50);
    // Two rows and nine clicks would make eleven, one more than the list takes.
    for (int i = 0; i < 9; ++i)
        Click(Page::Engrave, 1089);
    EXPECT_EQ(static_cast<CMachOptEngravePage&>(P(Page::Engrave)).List()->rowCount(), 10);
}

TEST_F(OptionsTest, GradeRowsActOnTheLowestSelectedRow)
{
    EngraveConfig& grade = g_SysConfig.LaserGradeEngrave;
    grade.EPICount = 4;
    for (int i = 0; i < 4; ++i)
        grade.SpeedRows[static_cast<std::size_t>(i)].MinSpeed = 10.0 * i;
    Open();
    QTableWidget& list = *static_cast<CMachOptEngravePage&>(P(Page::GradeEngrave)).List();
    // Row 3 is selected before row 1, so that "first selected" and "lowest" differ. The Select
    // flag adds to the selection, so both rows stay selected.
    list.selectionModel()->select(list.model()->index(3, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    list.selectionModel()->select(list.model()->index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // Both typed values lie outside the limits: 20000 is cut to 10000, and 0 is raised to 0.1.
    nested.Queue([](QDialog& d) { return TypeAndOk(d, {{1144, "20000"}, {1020, "0"}}); });
    Click(Page::GradeEngrave, 1097);
    EXPECT_EQ(list.item(1, 0)->text(), QStringLiteral("10000.000"));
    EXPECT_EQ(list.item(1, 6)->text(), QStringLiteral("0.100"));
    // Modify has kept the selection, so Delete takes row 1 again. Of the speeds 0, 10000, 20 and
    // 30, the second goes and 0, 20 and 30 remain.
    Click(Page::GradeEngrave, 1096);
    Save();
    ASSERT_EQ(grade.EPICount, 3);
    EXPECT_EQ(grade.SpeedRows[0].MinSpeed, 0);
    EXPECT_EQ(grade.SpeedRows[1].MinSpeed, 20);
    EXPECT_EQ(grade.SpeedRows[2].MinSpeed, 30);
}

TEST_F(OptionsTest, TheCutPageEnablesByItsFlags)
{
    Open();
    const auto enabled = [this](int id) { return P(Page::Cut).Control<QWidget>(id)->isEnabled(); };
    EXPECT_TRUE(enabled(1082));
    EXPECT_FALSE(enabled(1066)); // DownToUp is off
    Click(Page::Cut, 1064);
    EXPECT_TRUE(enabled(1066));
    Click(Page::Cut, 1013); // Original
    EXPECT_FALSE(enabled(1082));
    EXPECT_FALSE(enabled(1064));
    EXPECT_FALSE(enabled(1066));
    // Back from Original, the DownToUp field is enabled again without another click on 1064: its
    // check was kept while it was disabled.
    Click(Page::Cut, 1014);
    EXPECT_TRUE(enabled(1066));
    // Cleared first, so that the check found below can come only from GapOptimize, which sets
    // AutoStart and locks it.
    P(Page::Cut).Control<QCheckBox>(1067)->setChecked(false);
    Click(Page::Cut, 1063); // GapOptimize
    EXPECT_TRUE(P(Page::Cut).Control<QCheckBox>(1067)->isChecked());
    EXPECT_FALSE(enabled(1067));
    Save();
    EXPECT_EQ(g_SysConfig.LaserVectorCut.IfGapOptimize, 1);
    // The box is disabled at this point; a disabled control is stored like any other.
    EXPECT_EQ(g_SysConfig.LaserVectorCut.IfAutoStart, 1);
    EXPECT_EQ(g_SysConfig.LaserVectorCut.IfDownToUp, 1);
    EXPECT_EQ(g_SysConfig.LaserVectorCut.IfOptimizePath, 1);
}

TEST_F(OptionsTest, TheHolePageShowsTheStoredFrequencyUnlimited)
{
    // Below the limit of 10 that applies to typed text. Opening shows the stored 3 as it is; the
    // limit comes with Save, which changes the value to 10 although nobody edited the field.
    g_SysConfig.LaserHole.LaserFreq = 3;
    Open();
    EXPECT_EQ(Shown(Page::Hole, 1098), QStringLiteral("3"));
    Save();
    EXPECT_EQ(g_SysConfig.LaserHole.LaserFreq, 10);
}

} // namespace
} // namespace machine::test
