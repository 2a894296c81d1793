// The eight pages of the machine options: general, motion card, work table
// and advance axis under the first root of the tree; cut, engrave, grade
// engrave and hole under the second.
#pragma once

#include "machine_ui/mach_opt_page.h"

#include <QString>

// Holds the pages' private copies of the machine settings and moves them between the SysConfig
// record, the copy and the controls. TakePart fills a page's part_, ShowValues puts it into the
// controls, ReadValues brings edits back, and GivePart hands the result to a record. The steps
// depend on that order: TakePart alone leaves the controls unchanged, and GivePart alone misses
// text not yet read. Binding tables carry the plain fields, while the show and read hooks cover
// what a table cannot express.
class QTableWidget;

namespace machine {

// Serves as the Part of BoundPage, whose table binds to a single record type. Until TakePart runs,
// the page holds these defaults, so Language is 1 and the rest are 0.
struct GeneralPart {
    std::int32_t Language = 1;
    std::uint8_t IFWITHFEED = 0;
    std::int32_t HomeWorkTimes = 0;
    std::uint8_t IFFEEDPAUSE = 0;
};

struct MotionCardPart {
    // Zero-filled, so the name is an empty string until a record is taken. It is a fixed byte
    // array, so whatever is stored must fit in kMachineNameSize bytes.
    char MachineName[kMachineNameSize] = {};
    std::int32_t CardType = 0;
    std::uint8_t IOLevel = 0;
    std::uint8_t LimitLevel = 0;
    std::uint8_t LaserMode = 0;
    float LaserMaxPower = 0.0f;
};

class CMachOptGeneralPage : public BoundPage<GeneralPart> {
public:
    static constexpr int kTemplate = 171;
    CMachOptGeneralPage(const PageServices& services, QWidget* parent);
    // Replaces the base version, whose whole body is the ShowValues call, so the override has to
    // show the values itself or the controls stay unfilled.
    void InitPage() override;
    void TakePart(const SysConfig& config) override;
    void GivePart(SysConfig& config) const override;

protected:
    std::span<const qm::ui::FieldBinding<GeneralPart>> Fields() const override;
    void AfterRead() override;
};

class CMachOptMotionCardPage : public BoundPage<MotionCardPart> {
public:
    static constexpr int kTemplate = 172;
    static constexpr int kCard = 1139;
    static constexpr int kName = 1138;
    CMachOptMotionCardPage(const PageServices& services, QWidget* parent);
    void TakePart(const SysConfig& config) override;
    void GivePart(SysConfig& config) const override;

protected:
    std::span<const qm::ui::FieldBinding<MotionCardPart>> Fields() const override;
    // ShowValues calls this before the table writes part_ to the controls, so a change to part_
    // made here is shown. The same change in AfterShow would come too late for the bound controls.
    void BeforeShow() override;
    void AfterShow() override;
    void AfterRead() override;
    // Asked only after every bound field has been accepted, so a bad number is reported ahead of a
    // refusal from here.
    std::optional<RefusedField> ExtraRefused() const override;

private:
    QString shownName_; // the name's text as shown; unchanged text keeps its bytes
};

class CMachOptWorkTablePage : public BoundPage<WorkBenchConfig> {
public:
    static constexpr int kTemplate = 173;
    CMachOptWorkTablePage(const PageServices& services, QWidget* parent);
    void TakePart(const SysConfig& config) override { part_ = config.WorkBench; }
    void GivePart(SysConfig& config) const override { config.WorkBench = part_; }
    void CalibrateX();
    void CalibrateY();

protected:
    std::span<const qm::ui::FieldBinding<WorkBenchConfig>> Fields() const override;
    void BeforeShow() override;
};

class CMachOptAdvanceAxisPage : public BoundPage<AdvanceAxisConfig> {
public:
    static constexpr int kTemplate = 206;
    CMachOptAdvanceAxisPage(const PageServices& services, QWidget* parent);
    void TakePart(const SysConfig& config) override { part_ = config.AdvanceAxis; }
    void GivePart(SysConfig& config) const override { config.AdvanceAxis = part_; }
    void CalibrateZ();
    void CalibrateU();

protected:
    std::span<const qm::ui::FieldBinding<AdvanceAxisConfig>> Fields() const override;
    void BeforeShow() override;
    void AfterShow() override;
};

class CMachOptCutPage : public BoundPage<CutConfig> {
public:
    static constexpr int kTemplate = 174;
    static constexpr int kList = 1068;
    CMachOptCutPage(const PageServices& services, QWidget* parent);
    void TakePart(const SysConfig& config) override { part_ = config.LaserVectorCut; }
    void GivePart(SysConfig& config) const override { config.LaserVectorCut = part_; }
    QTableWidget* List() const { return list_; }
    void OnAdd();
    void OnDelete();
    void OnModify();

protected:
    std::span<const qm::ui::FieldBinding<CutConfig>> Fields() const override;
    void AfterShow() override;
    // Runs once the bound fields are already in part_, so it can build on the values just read.
    void AfterRead() override;

private:
    void OnFlagClicked(int id);
    void ReadFlags();
    void ApplyEnabling();

    QTableWidget* list_ = nullptr;
};

// The engrave page; the grade-engrave page is the same with its own ids.
class CMachOptEngravePage : public BoundPage<EngraveConfig> {
public:
    // Carries what differs between the two engrave pages, so one class can build both.
    struct Ids {
        int templateId, freq, dir, list, add, remove, modify;
        const char* freqKey;
        const char* dirKey;
    };
    // Filled by position, so the order of the members matters: here freq is 1087, dir 1088 and
    // list 1086, while in the grade row the list id, 1094, follows dir.
    static constexpr Ids kEngraveIds{175, 1087, 1088, 1086, 1089, 1090, 1091, "EngravePwmFreq", "EngraveDir"};
    static constexpr Ids kGradeIds{176, 1092, 1093, 1094, 1095, 1096, 1097, "GradeEgvPwmFreq", "GradeEgvDir"};

    CMachOptEngravePage(const PageServices& services, QWidget* parent) : CMachOptEngravePage(kEngraveIds, services, parent) {}
    void InitPage() override;
    void TakePart(const SysConfig& config) override { part_ = config.LaserEngrave; }
    void GivePart(SysConfig& config) const override { config.LaserEngrave = part_; }
    QTableWidget* List() const { return list_; }
    void OnAdd();
    void OnDelete();
    void OnModify();

protected:
    // Protected so that a derived page can choose its ids while outside callers get the engrave
    // set.
    CMachOptEngravePage(const Ids& ids, const PageServices& services, QWidget* parent);
    std::span<const qm::ui::FieldBinding<EngraveConfig>> Fields() const override;
    void AfterShow() override;
    void AfterRead() override;

private:
    void ReadList();

    Ids ids_;
    // Kept per object because the ids vary by page. A span over this vector owns nothing and would
    // dangle if the vector reallocated.
    std::vector<qm::ui::FieldBinding<EngraveConfig>> fields_;
    QTableWidget* list_ = nullptr;
};

// Redirects both copies to LaserGradeEngrave. The two overrides belong together: without GivePart,
// the grade values would overwrite LaserEngrave.
class CMachOptGradeEngravePage : public CMachOptEngravePage {
public:
    CMachOptGradeEngravePage(const PageServices& services, QWidget* parent) : CMachOptEngravePage(kGradeIds, services, parent) {}
    void TakePart(const SysConfig& config) override { part_ = config.LaserGradeEngrave; }
    void GivePart(SysConfig& config) const override { config.LaserGradeEngrave = part_; }
};

// Overrides no hook, so the binding table does all the showing and reading, and the one possible
// refusal is NotANumber.
class CMachOptHolePage : public BoundPage<HoleConfig> {
public:
    static constexpr int kTemplate = 177;
    CMachOptHolePage(const PageServices& services, QWidget* parent);
    void TakePart(const SysConfig& config) override { part_ = config.LaserHole; }
    void GivePart(SysConfig& config) const override { config.LaserHole = part_; }

protected:
    std::span<const qm::ui::FieldBinding<HoleConfig>> Fields() const override;
};

} // namespace machine
