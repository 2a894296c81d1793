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

template <typename Real>
void AtLeast(Real& v, Real low, Real fallback)
{
    Finite(v, fallback);
    v = std::max(v, low);
}

template <typename Real>
void Within(Real& v, Real low, Real high, Real fallback)
{
    Finite(v, fallback);
    v = std::clamp(v, low, high);
}

void AtLeast(std::int32_t& v, std::int32_t low) { v = std::max(v, low); }

void Sanitise(WorkBenchConfig& w)
{
    const WorkBenchConfig d;
    AtLeast(w.PulseUnitX, 1e-8, d.PulseUnitX);
    AtLeast(w.PulseUnitY, 1e-8, d.PulseUnitY);
    AtLeast(w.RangeX, 10);
    AtLeast(w.RangeY, 10);
    for (auto [v, def] : {std::pair{&w.StartSpeed, d.StartSpeed}, {&w.SpaceSpeed, d.SpaceSpeed},
                          {&w.WorkAcc, d.WorkAcc}, {&w.SpaceAcc, d.SpaceAcc}, {&w.HomeSpeed, d.HomeSpeed},
                          {&w.ConstantSpeed, d.ConstantSpeed}, {&w.MoveFasterSpeed, d.MoveFasterSpeed},
                          {&w.MoveSlowerSpeed, d.MoveSlowerSpeed}, {&w.HeaderDistance, d.HeaderDistance},
                          {&w.ScanShortenLength, d.ScanShortenLength}})
        Finite(*v, def);
}

void Sanitise(AdvanceAxisConfig& a)
{
    const AdvanceAxisConfig d;
    AtLeast(a.PulseUnitZ, 1e-9, d.PulseUnitZ);
    AtLeast(a.PulseUnitU, 1e-9, d.PulseUnitU);
    AtLeast(a.RangeZ, 10);
    AtLeast(a.RangeU, 10);
    for (auto [v, def] :
         {std::pair{&a.StartSpeedZ, d.StartSpeedZ}, {&a.SpaceSpeedZ, d.SpaceSpeedZ}, {&a.AccZ, d.AccZ},
          {&a.HomeSpeedZ, d.HomeSpeedZ}, {&a.MoveFasterSpeedZ, d.MoveFasterSpeedZ},
          {&a.MoveSlowerSpeedZ, d.MoveSlowerSpeedZ}, {&a.StartSpeedU, d.StartSpeedU},
          {&a.SpaceSpeedU, d.SpaceSpeedU}, {&a.AccU, d.AccU}, {&a.HomeSpeedU, d.HomeSpeedU},
          {&a.MoveFasterSpeedU, d.MoveFasterSpeedU}, {&a.MoveSlowerSpeedU, d.MoveSlowerSpeedU}})
        Finite(*v, def);
}

void Sanitise(CutConfig& c)
{
    const CutConfig d;
    AtLeast(c.LaserFreq, 10);
    Within(c.CurveDisperse, 0.0001, 10.0, d.CurveDisperse);
    Within(c.CornerAcc, 0.1, 100000.0, d.CornerAcc);
    AtLeast(c.LineHeight, 0.1, d.LineHeight);
    Finite(c.CloseBlowTime, d.CloseBlowTime);
    Finite(c.GapX, d.GapX);
    Finite(c.GapY, d.GapY);
    c.CLSCount = std::clamp(c.CLSCount, 0, static_cast<std::int32_t>(kCircleSpeedRowCount));
    const CircleSpeedRow r;
    for (CircleSpeedRow& row : c.CircleSpeedRows) {
        Finite(row.StartR, r.StartR);
        Finite(row.EndR, r.EndR);
        Finite(row.Speed, r.Speed);
    }
}

void Sanitise(EngraveConfig& e)
{
    AtLeast(e.LaserFreq, 10);
    e.EPICount = std::clamp(e.EPICount, 0, static_cast<std::int32_t>(kEngraveSpeedRowCount));
    const EngraveSpeedRow r;
    for (EngraveSpeedRow& row : e.SpeedRows) {
        for (auto [v, def] : {std::pair{&row.MinSpeed, r.MinSpeed}, {&row.MaxSpeed, r.MaxSpeed},
                              {&row.AccLen, r.AccLen}, {&row.ReverseLen, r.ReverseLen},
                              {&row.XStartSpeed, r.XStartSpeed}, {&row.XAcc, r.XAcc}, {&row.YSpeed, r.YSpeed},
                              {&row.YAcc, r.YAcc}, {&row.XOffset, r.XOffset}, {&row.YOffset, r.YOffset}})
            Finite(*v, def);
    }
}

void Sanitise(AddInOutLeadConfig& l)
{
    const AddInOutLeadConfig d;
    for (auto [v, def] : {std::pair{&l.InLineLength, d.InLineLength}, {&l.InAngle, d.InAngle},
                          {&l.OutLineLength, d.OutLineLength}, {&l.OutAngle, d.OutAngle},
                          {&l.CloseLength, d.CloseLength}})
        Finite(*v, def);
}

} // namespace

void SanitiseSysConfig(SysConfig& config)
{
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
    for (auto [v, def] : {std::pair{&s.PluseUnitCalDistance1, d.PluseUnitCalDistance1},
                          {&s.PluseUnitCalDistance2, d.PluseUnitCalDistance2},
                          {&s.PluseUnitCalDistance3, d.PluseUnitCalDistance3},
                          {&s.PluseUnitCalDistance4, d.PluseUnitCalDistance4},
                          {&s.PluseUnitYDiameter, d.PluseUnitYDiameter}})
        Finite(*v, def);
    for (auto [v, def] : {std::pair{&s.UniteTolerance, d.UniteTolerance}, {&s.OverlapErrLen, d.OverlapErrLen},
                          {&s.StepMoveLen, d.StepMoveLen}, {&s.TestPower, d.TestPower},
                          {&s.ClipSpeed, d.ClipSpeed}, {&s.ClipPower1, d.ClipPower1},
                          {&s.ClipPower2, d.ClipPower2}, {&s.ClipBlank, d.ClipBlank}})
        Finite(*v, def);
    AtLeast(s.EngraveStepLen, 0.0001f, d.EngraveStepLen);
    if (!(s.PltUnit > 0.0f) || !std::isfinite(s.PltUnit))
        s.PltUnit = d.PltUnit;
    AtLeast(s.BmpNetSize, 1);
    Within(s.FeedLen, 0.0f, 10000.0f, d.FeedLen);
    Within(s.FeedSpeed, 0.1f, 10000.0f, d.FeedSpeed);
    s.FeedDelay = std::clamp(s.FeedDelay, 0, 10000);
}

void SanitiseProjectParams(ProjectParams& params)
{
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
    for (auto [v, def] : {std::pair{&cut.CutSpeed, d.CutParam.CutSpeed}, {&cut.CutPower1, d.CutParam.CutPower1},
                          {&cut.CornerPower1, d.CutParam.CornerPower1}, {&cut.CutPower2, d.CutParam.CutPower2},
                          {&cut.CornerPower2, d.CutParam.CornerPower2}, {&cut.CutOverlap, d.CutParam.CutOverlap},
                          {&cut.DelayBeforeOpen, d.CutParam.DelayBeforeOpen},
                          {&cut.DelayAfterOpen, d.CutParam.DelayAfterOpen},
                          {&cut.DelayBeforeClose, d.CutParam.DelayBeforeClose},
                          {&cut.DelayAfterClose, d.CutParam.DelayAfterClose}})
        Finite(*v, def);
    cut.CutSpeed = std::max(cut.CutSpeed, 0.0);

    LayerEngraveParam& e = layer.EngraveParam;
    for (auto [v, def] : {std::pair{&e.EngraveSpeed, d.EngraveParam.EngraveSpeed},
                          {&e.EngravePower1, d.EngraveParam.EngravePower1},
                          {&e.EngravePower2, d.EngraveParam.EngravePower2},
                          {&e.CirRadius, d.EngraveParam.CirRadius},
                          {&e.CircularDistance, d.EngraveParam.CircularDistance}})
        Finite(*v, def);
    AtLeast(e.EngraveStepLen, 0.0001, d.EngraveParam.EngraveStepLen);

    LayerGradeParam& g = layer.GradeParam;
    for (auto [v, def] : {std::pair{&g.GradeSpeed, d.GradeParam.GradeSpeed},
                          {&g.GradePower1, d.GradeParam.GradePower1}, {&g.GradePower2, d.GradeParam.GradePower2},
                          {&g.GradeMinPower1, d.GradeParam.GradeMinPower1},
                          {&g.GradeMinPower2, d.GradeParam.GradeMinPower2}})
        Finite(*v, def);
    AtLeast(g.GradeLength, 0.0001, d.GradeParam.GradeLength);
    AtLeast(g.GradeStepLength, 0.0001, d.GradeParam.GradeStepLength);

    LayerHoleParam& h = layer.HoleParam;
    for (auto [v, def] : {std::pair{&h.HolePower1, d.HoleParam.HolePower1},
                          {&h.HolePower2, d.HoleParam.HolePower2}, {&h.LaserTime, d.HoleParam.LaserTime}})
        Finite(*v, def);
    Within(h.Interval, 0.0001, 100.0, d.HoleParam.Interval);
}
