/*
 * Repairs records in place after loading, field by field. A floating-point value is first checked
 * for being finite and only then limited, because NaN passes through std::max and std::clamp
 * unchanged. Replacement values come from default-constructed records, so the defaults are kept in
 * one place, the record types. Values within their limits are left alone, which makes a second
 * pass harmless.
 */
#include "config/config_sanitise.h"

#include <algorithm>
#include <cmath>

namespace {

template <typename Real>
void Finite(Real& v, Real fallback)
{
    if (!std::isfinite(v))
        v = fallback;
}

// Only a value that is not finite gets the fallback; a finite one that is too small is raised to
// low. With a low of 0.1, -5 becomes 0.1 and NaN becomes the fallback.
template <typename Real>
void AtLeast(Real& v, Real low, Real fallback)
{
    Finite(v, fallback);
    v = std::max(v, low);
}

// Infinity counts as not finite, so it yields the fallback and not the upper limit.
template <typename Real>
void Within(Real& v, Real low, Real high, Real fallback)
{
    Finite(v, fallback);
    v = std::clamp(v, low, high);
}

// Integers are always finite, so this overload needs no fallback.
void AtLeast(std::int32_t& v, std::int32_t low) { v = std::max(v, low); }

// Puts the default back into each listed member of c that is not finite.
template <typename Config, typename... Members>
void FiniteMembers(Config& c, const Config& defaults, Members... members)
{
    (Finite(c.*members, defaults.*members), ...);
}

void Sanitise(WorkBenchConfig& w)
{
    const WorkBenchConfig d;
    // The floor keeps the pulse unit above zero, so a stored 0 or negative value becomes 1e-8.
    AtLeast(w.PulseUnitX, 1e-8, d.PulseUnitX);
    AtLeast(w.PulseUnitY, 1e-8, d.PulseUnitY);
    AtLeast(w.RangeX, 10);
    AtLeast(w.RangeY, 10);
    using W = WorkBenchConfig;
    FiniteMembers(w, d, &W::StartSpeed, &W::SpaceSpeed, &W::WorkAcc, &W::SpaceAcc, &W::HomeSpeed,
                  &W::ConstantSpeed, &W::MoveFasterSpeed, &W::MoveSlowerSpeed, &W::HeaderDistance,
                  &W::ScanShortenLength);
}

// The floors for pulse units are ten times lower here than for X and Y; the ranges share the
// minimum of 10.
void Sanitise(AdvanceAxisConfig& a)
{
    const AdvanceAxisConfig d;
    AtLeast(a.PulseUnitZ, 1e-9, d.PulseUnitZ);
    AtLeast(a.PulseUnitU, 1e-9, d.PulseUnitU);
    AtLeast(a.RangeZ, 10);
    AtLeast(a.RangeU, 10);
    using A = AdvanceAxisConfig;
    FiniteMembers(a, d, &A::StartSpeedZ, &A::SpaceSpeedZ, &A::AccZ, &A::HomeSpeedZ, &A::MoveFasterSpeedZ,
                  &A::MoveSlowerSpeedZ, &A::StartSpeedU, &A::SpaceSpeedU, &A::AccU, &A::HomeSpeedU,
                  &A::MoveFasterSpeedU, &A::MoveSlowerSpeedU);
}

void Sanitise(CutConfig& c)
{
    const CutConfig d;
    AtLeast(c.LaserFreq, 10);
    // A stored 0 becomes 0.0001 and 50 becomes 10, while NaN gets the default.
    Within(c.CurveDisperse, 0.0001, 10.0, d.CurveDisperse);
    Within(c.CornerAcc, 0.1, 100000.0, d.CornerAcc);
    AtLeast(c.LineHeight, 0.1, d.LineHeight);
    FiniteMembers(c, d, &CutConfig::CloseBlowTime, &CutConfig::GapX, &CutConfig::GapY);
    // Keeps the count usable as a loop bound over CircleSpeedRows.
    c.CLSCount = std::clamp(c.CLSCount, 0, static_cast<std::int32_t>(kCircleSpeedRowCount));
    const CircleSpeedRow r;
    // Every row is repaired, including those beyond the count, so raising the count later does not
    // bring a NaN into use.
    for (CircleSpeedRow& row : c.CircleSpeedRows)
        FiniteMembers(row, r, &CircleSpeedRow::StartR, &CircleSpeedRow::EndR, &CircleSpeedRow::Speed);
}

void Sanitise(EngraveConfig& e)
{
    AtLeast(e.LaserFreq, 10);
    // The count may be 0, which means that no speed row is in force.
    e.EPICount = std::clamp(e.EPICount, 0, static_cast<std::int32_t>(kEngraveSpeedRowCount));
    const EngraveSpeedRow r;
    using R = EngraveSpeedRow;
    for (EngraveSpeedRow& row : e.SpeedRows)
        FiniteMembers(row, r, &R::MinSpeed, &R::MaxSpeed, &R::AccLen, &R::ReverseLen, &R::XStartSpeed, &R::XAcc,
                      &R::YSpeed, &R::YAcc, &R::XOffset, &R::YOffset);
}

void Sanitise(AddInOutLeadConfig& l)
{
    const AddInOutLeadConfig d;
    using L = AddInOutLeadConfig;
    FiniteMembers(l, d, &L::InLineLength, &L::InAngle, &L::OutLineLength, &L::OutAngle, &L::CloseLength);
}

} // namespace

void SanitiseSysConfig(SysConfig& config)
{
    // The temporary record exists only to supply the default.
    Finite(config.LaserMaxPower, SysConfig{}.LaserMaxPower);
    Sanitise(config.WorkBench);
    Sanitise(config.AdvanceAxis);
    Sanitise(config.LaserVectorCut);
    Sanitise(config.LaserEngrave);
    Sanitise(config.LaserGradeEngrave);
    AtLeast(config.LaserHole.LaserFreq, 10);
    Sanitise(config.AddInOutLead);
}

void SanitiseSoftConfig(SoftConfig& s)
{
    const SoftConfig d;
    using S = SoftConfig;
    FiniteMembers(s, d, &S::PluseUnitCalDistance1, &S::PluseUnitCalDistance2, &S::PluseUnitCalDistance3,
                  &S::PluseUnitCalDistance4, &S::PluseUnitYDiameter, &S::UniteTolerance, &S::OverlapErrLen,
                  &S::StepMoveLen, &S::TestPower, &S::ClipSpeed, &S::ClipPower1, &S::ClipPower2, &S::ClipBlank);
    // The f suffix is needed: the template deduces one type from all three arguments, and a double
    // limit beside a float field would not compile.
    AtLeast(s.EngraveStepLen, 0.0001f, d.EngraveStepLen);
    // The negated comparison also catches NaN, for which every ordering test is false. Positive
    // infinity passes it and is caught by the second test. Zero and negative values get the
    // default here and not a lower limit.
    if (!(s.PltUnit > 0.0f) || !std::isfinite(s.PltUnit))
        s.PltUnit = d.PltUnit;
    AtLeast(s.BmpNetSize, 1);
    Within(s.FeedLen, 0.0f, 10000.0f, d.FeedLen);
    Within(s.FeedSpeed, 0.1f, 10000.0f, d.FeedSpeed);
    s.FeedDelay = std::clamp(s.FeedDelay, 0, 10000);
}

void SanitiseProjectParams(ProjectParams& params)
{
    // The position is a choice and not a quantity, so a value out of range is not moved to the
    // nearest one: 9 becomes HEAD_LEFT_UP and not HEAD_CENTER.
    if (params.LaserHeadPos < HEAD_LEFT_UP || params.LaserHeadPos > HEAD_CENTER)
        params.LaserHeadPos = HEAD_LEFT_UP;
    AtLeast(params.ArrayParam.ArrayNumX, 1);
    AtLeast(params.ArrayParam.ArrayNumY, 1);
    const ProjectParams d;
    Finite(params.UserOrigin.UserOriginX, d.UserOrigin.UserOriginX);
    Finite(params.UserOrigin.UserOriginY, d.UserOrigin.UserOriginY);
    Finite(params.ArrayParam.ArrayOffsetX, d.ArrayParam.ArrayOffsetX);
    Finite(params.ArrayParam.ArrayOffsetY, d.ArrayParam.ArrayOffsetY);
}

void SanitiseLayerParam(LayerParam& layer)
{
    const LayerParam d;
    LayerCutParam& cut = layer.CutParam;
    using C = LayerCutParam;
    FiniteMembers(cut, d.CutParam, &C::CutSpeed, &C::CutPower1, &C::CornerPower1, &C::CutPower2,
                  &C::CornerPower2, &C::CutOverlap, &C::DelayBeforeOpen, &C::DelayAfterOpen, &C::DelayBeforeClose,
                  &C::DelayAfterClose);
    // Has to follow the finite check above. A negative speed becomes 0, and 0 itself is allowed.
    cut.CutSpeed = std::max(cut.CutSpeed, 0.0);

    LayerEngraveParam& e = layer.EngraveParam;
    using E = LayerEngraveParam;
    FiniteMembers(e, d.EngraveParam, &E::EngraveSpeed, &E::EngravePower1, &E::EngravePower2, &E::CirRadius,
                  &E::CircularDistance);
    // The step must stay above zero, so it has a floor in addition to the finite check; the same
    // holds for the two grade lengths below.
    AtLeast(e.EngraveStepLen, 0.0001, d.EngraveParam.EngraveStepLen);

    LayerGradeParam& g = layer.GradeParam;
    using G = LayerGradeParam;
    FiniteMembers(g, d.GradeParam, &G::GradeSpeed, &G::GradePower1, &G::GradePower2, &G::GradeMinPower1,
                  &G::GradeMinPower2);
    AtLeast(g.GradeLength, 0.0001, d.GradeParam.GradeLength);
    AtLeast(g.GradeStepLength, 0.0001, d.GradeParam.GradeStepLength);

    LayerHoleParam& h = layer.HoleParam;
    using H = LayerHoleParam;
    FiniteMembers(h, d.HoleParam, &H::HolePower1, &H::HolePower2, &H::LaserTime);
    // A stored 0 becomes 0.0001 and 500 becomes 100.
    Within(h.Interval, 0.0001, 100.0, d.HoleParam.Interval);
}
