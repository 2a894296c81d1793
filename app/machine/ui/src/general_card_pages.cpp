// The general and motion-card pages.
#include "machine_ui/machine_pages.h"
#include "field_names.h"

#include "dialogs/keyed_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>

#include <array>
#include <cstring>

namespace machine {
namespace {

// These three arrays share one index: entry i gives the text control's id, its caption key and the
// key of its text. They must keep the same length and order.
constexpr int kCompany[] = {1070, 1071, 1072, 1073};
constexpr const char* kCompanyLabels[] = {"Company", "Tel", "Website", "OtheInfos"};
constexpr const char* kCompanyTexts[] = {"Company", "CompanyTel", "CompanyWeb", "CompanyOtherInfos"};
// 1076 is also the IOLevel combo on the motion-card page, so these ids are unique only within one
// page.
constexpr int kChinese = 1074, kEnglish = 1075, kOthers = 1076;

namespace general {
using R = GeneralPart;
// The ids must match the controls made in the page's constructor. Language is missing on purpose
// of its form: three radio buttons hold it, so InitPage and AfterRead handle it by hand.
const std::array<FieldBinding<R>, 3> kFields = {{
    {1187, FieldKind::Integer, "HomeWorkTimes", 0, AtLeast(0), AtLeast(0), QM_FIELD(HomeWorkTimes)},
    {1021, FieldKind::Check, "WithFeed", 0, kNoLimits, kNoLimits, QM_FIELD(IFWITHFEED)},
    {1022, FieldKind::Check, "FeedPause", 0, kNoLimits, kNoLimits, QM_FIELD(IFFEEDPAUSE)},
}};
} // namespace general

namespace card {
using R = MotionCardPart;
// MachineName and CardType are not bound here; the page shows them itself in BeforeShow and
// AfterShow. The two Between limits span 2 to 100, so a power of 1.5 lies outside both.
const std::array<FieldBinding<R>, 4> kFields = {{
    {1076, FieldKind::Choice, "IOLevel", 0, kNoLimits, kNoLimits, QM_FIELD(IOLevel)},
    {1077, FieldKind::Choice, "LimitLevel", 0, kNoLimits, kNoLimits, QM_FIELD(LimitLevel)},
    {1136, FieldKind::Choice, "LaserMode", 0, kNoLimits, kNoLimits, QM_FIELD(LaserMode)},
    {1137, FieldKind::Real, "MaxPower", 1, Between(2, 100), Between(2, 100), QM_FIELD(LaserMaxPower)},
}};
} // namespace card

// CR, LF, NUL and '=' would break the settings text's lines.
bool NameAllowed(const QString& name)
{
    for (const QChar c : name)
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QChar(0) || c == QLatin1Char('='))
            return false;
    return true;
}

} // namespace

CMachOptGeneralPage::CMachOptGeneralPage(const PageServices& services, QWidget* parent)
    : BoundPage(kTemplate, services, parent)
{
    auto* grid = new QGridLayout(this);
    for (int i = 0; i < 4; ++i) {
        grid->addWidget(MakeLabel(kCompanyLabels[i]), i, 0);
        // Created empty with an id, so that InitPage can find the label and fill in the company
        // text.
        QLabel* text = MakeLabel("");
        qm::ui::SetControlId(*text, kCompany[i]);
        grid->addWidget(text, i, 1);
    }
    auto* language = new QGroupBox(QStringLiteral("Language"), this);
    auto* radios = new QHBoxLayout(language);
    radios->addWidget(MakeRadio(kChinese, "Chinese"));
    radios->addWidget(MakeRadio(kEnglish, "English"));
    radios->addWidget(MakeRadio(kOthers, "others"));
    grid->addWidget(language, 4, 0, 1, 2);
    // The row numbers continue below the four company rows and the language box in row 4; the
    // stretch in row 8 takes up the spare height.
    AddEdit(*grid, 5, "HomeWorkTimes", 1187);
    grid->addWidget(MakeCheck(1021, "WithFeed"), 6, 0, 1, 2);
    grid->addWidget(MakeCheck(1022, "FeedPause"), 7, 0, 1, 2);
    grid->setRowStretch(8, 1);
}

std::span<const FieldBinding<GeneralPart>> CMachOptGeneralPage::Fields() const { return general::kFields; }

void CMachOptGeneralPage::InitPage()
{
    for (int i = 0; i < 4; ++i) {
        std::string text;
        services_.table->GetInfoText(kCompanyTexts[i], text);
        Control<QLabel>(kCompany[i])->setText(QString::fromStdString(text));
    }
    // 2 selects English, 3 the others and any other value Chinese. A stored 0 therefore shows as
    // Chinese and is read back by AfterRead as 1.
    const int language = part_.Language == 2 ? kEnglish : part_.Language == 3 ? kOthers : kChinese;
    Control<QRadioButton>(language)->setChecked(true);
    ShowValues();
}

void CMachOptGeneralPage::AfterRead()
{
    // The radio buttons share one group box, where Qt lets only one be checked, so two tests are
    // enough and Chinese is what remains.
    part_.Language = Control<QRadioButton>(kEnglish)->isChecked() ? 2 : Control<QRadioButton>(kOthers)->isChecked() ? 3 : 1;
}

void CMachOptGeneralPage::TakePart(const SysConfig& config)
{
    // The values are assigned by position, so their order must follow the member order of
    // GeneralPart, which differs from the order of the rows on the page.
    part_ = {config.Language, config.IFWITHFEED, config.HomeWorkTimes, config.IFFEEDPAUSE};
}

// Writes only this page's four settings and leaves the rest of config untouched. A setting added
// to the part needs a line both here and in TakePart.
void CMachOptGeneralPage::GivePart(SysConfig& config) const
{
    config.Language = part_.Language;
    config.IFWITHFEED = part_.IFWITHFEED;
    config.HomeWorkTimes = part_.HomeWorkTimes;
    config.IFFEEDPAUSE = part_.IFFEEDPAUSE;
}

CMachOptMotionCardPage::CMachOptMotionCardPage(const PageServices& services, QWidget* parent)
    : BoundPage(kTemplate, services, parent)
{
    auto* grid = new QGridLayout(this);
    grid->addWidget(MakeLabel("CardType"), 0, 0);
    QComboBox* cardType = MakeCombo(kCard);
    // The card type is for display only: the user cannot change the combo, and part_.CardType
    // passes from TakePart to GivePart unchanged.
    cardType->setEnabled(false);
    grid->addWidget(cardType, 0, 1);
    QLineEdit* name = AddEdit(*grid, 1, "MachineName", kName);
    // Stops the forbidden characters while typing. QLineEdit does not apply a validator to
    // setText, so a name loaded from the settings can still hold them, and ExtraRefused tests the
    // text again.
    name->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^\\r\\n=\\x{0}]*")), name));
    // These ids must match the Choice entries in the page's field table.
    const std::pair<const char*, int> combos[] = {{"IOLevel", 1076}, {"LimitLevel", 1077}, {"LaserMode", 1136}};
    int row = 2;
    for (const auto& [key, id] : combos) {
        grid->addWidget(MakeLabel(key), row, 0);
        grid->addWidget(MakeCombo(id), row++, 1);
    }
    AddEdit(*grid, row++, "MaxPower", 1137);
    grid->setRowStretch(row, 1);
}

std::span<const FieldBinding<MotionCardPart>> CMachOptMotionCardPage::Fields() const { return card::kFields; }

// Fills the combos before the values are shown, because an empty combo has no entry to select.
void CMachOptMotionCardPage::BeforeShow()
{
    FillCombo(kCard, {"Rv7100", "Rv7200", "Rv7300"}, true);
    const std::int32_t id = part_.CardType;
    // 222 selects the first entry, 323 and 3231 the second, and any other id the third. The index
    // is not turned back into an id, so an unlisted id is kept as it was.
    Control<QComboBox>(kCard)->setCurrentIndex(id == 222 ? 0 : (id == 323 || id == 3231) ? 1 : 2);
    FillCombo(1076, {"LowLevelValid", "HighLevelValid"});
    FillCombo(1077, {"LowLevelValid", "HighLevelValid"});
    FillCombo(1136, {"AnalogSignal", "PWM", "RF"});
}

void CMachOptMotionCardPage::AfterShow()
{
    // The length is bounded by the buffer, so a name without a terminator is not read past its
    // end.
    const std::size_t length = ::strnlen(part_.MachineName, kMachineNameSize - 1);
    // The shown text is remembered so that AfterRead can tell an edited name from an untouched
    // one.
    shownName_ = QString::fromUtf8(part_.MachineName, static_cast<qsizetype>(length));
    Control<QLineEdit>(kName)->setText(shownName_);
}

// Gives the control to blame, its caption key and the message key, or nullopt when the name is
// acceptable.
std::optional<RefusedField> CMachOptMotionCardPage::ExtraRefused() const
{
    if (!NameAllowed(Control<QLineEdit>(kName)->text()))
        return RefusedField{kName, "MachineName", "MachineNameInvalid"};
    return std::nullopt;
}

void CMachOptMotionCardPage::AfterRead()
{
    const QString text = Control<QLineEdit>(kName)->text();
    // An untouched name keeps its stored bytes. Bytes that are not valid UTF-8 are shown as
    // replacement characters, and writing those back would change the name.
    if (text == shownName_)
        return;
    // SetMachineName works on a whole SysConfig, so a temporary one takes the name and only its
    // name buffer is copied into the part.
    SysConfig named;
    SetMachineName(named, text.toUtf8().toStdString());
    std::memcpy(part_.MachineName, named.MachineName, kMachineNameSize);
    shownName_ = text;
}

void CMachOptMotionCardPage::TakePart(const SysConfig& config)
{
    std::memcpy(part_.MachineName, config.MachineName, kMachineNameSize);
    // Forces a terminator into the last byte, so the part holds a proper C string whatever the
    // config held.
    part_.MachineName[kMachineNameSize - 1] = '\0';
    part_.CardType = config.CardType;
    part_.IOLevel = config.IOLevel;
    part_.LimitLevel = config.LimitLevel;
    part_.LaserMode = config.LaserMode;
    part_.LaserMaxPower = config.LaserMaxPower;
}

void CMachOptMotionCardPage::GivePart(SysConfig& config) const
{
    // Copies the whole fixed-size buffer, terminator included, so both arrays must be
    // kMachineNameSize bytes long.
    std::memcpy(config.MachineName, part_.MachineName, kMachineNameSize);
    config.CardType = part_.CardType;
    config.IOLevel = part_.IOLevel;
    config.LimitLevel = part_.LimitLevel;
    config.LaserMode = part_.LaserMode;
    config.LaserMaxPower = part_.LaserMaxPower;
}

} // namespace machine
