// A document under test with a recording view and scripted Import dialogs,
// settings reset around each test, a temporary folder, and a drawing with
// every kind of object.
#pragma once

#include "document/tessel_doc.h"
#include "imageshape/image_shape.h"
#include "layers/layer_notifications.h"
#include "layers/layer_table.h"
#include "services/draw_scale.h"
#include "settings/settings_globals.h"
#include "shape/project_file_version.h"
#include "undo/undo_history.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace document_test {

using Bytes = std::vector<std::uint8_t>;
namespace fs = std::filesystem;

// Counts the calls a document makes on its view, so a test can check them without a window.
class RecordingView final : public DocumentView {
public:
    void SelectPickTool() override { ++pickTool; }
    void FitTableToWindow() override { ++fitTable; }
    void Redraw() override { ++redraws; }
    int pickTool = 0;
    int fitTable = 0;
    int redraws = 0;
};

// Answers the Import dialogs from fields a test sets beforehand. An empty choice stands for
// Cancel, and dxfOk is the answer to the DXF options, which decides whether loose lines are
// united.
class ScriptedDialogs final : public ImportDialogs {
public:
    std::optional<ImportChoice> ChooseFile(const std::string& f) override
    {
        filter = f;
        return choice;
    }
    bool AskDstOptions() override { return true; }
    bool AskDxfOptions() override { return dxfOk; }
    void AskPltUnit() override {}
    // Runs the job at once on the calling thread, so its result is there when OnImport returns,
    // and jobs tells whether the wait dialog was used.
    void RunBehindWaitDialog(const std::function<void()>& job) override
    {
        ++jobs;
        job();
    }

    std::optional<ImportChoice> choice;
    std::string filter;
    bool dxfOk = true;
    int jobs = 0;
};

// Runs around each test, and in some tests also between a save and a reopen, where it wipes the
// settings so that values seen afterwards must come from the file.
inline void ResetGlobals()
{
    g_DrawScale = 1.0;
    g_NextShapeId = 1;
    g_NextArrayGroup = 1;
    g_NextGroupId = 0;
    g_ProjectFileVersion = PROJECT_FILE_MAGIC;
    ResetAllSettingsToDefaults();
    NoteDocumentLayersEmptied();
    InvalidateLayerIndex();
    TakeLayerRefusals();
}

inline Bytes ReadBytes(const fs::path& path)
{
    std::ifstream f(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(f), {});
}

inline void WriteBytes(const fs::path& path, const Bytes& bytes)
{
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class DocumentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetGlobals();
        // The process id and test name keep tests that run at the same time out of each other's
        // folder.
        dir = fs::temp_directory_path() /
              ("document_test_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
        doc = std::make_unique<CTesselDoc>();
        doc->SetView(&view);
    }
    void TearDown() override
    {
        // The document goes before the reset, as its destructor still clears shapes and counters.
        doc.reset();
        g_UndoHistory.Clear();
        fs::remove_all(dir);
        ResetGlobals();
    }

    // The colour is stored before the shape joins the list, because joining is when the shape
    // finds or takes a layer by its colour. The list owns the shape from then on, and the returned
    // pointer is for the test's use.
    CShape* Add(CShape* shape, qm::COLORREF color)
    {
        shape->StoreLayerColor(color);
        doc->Shapes().AddTail(shape);
        return shape;
    }

    CShape* AddPath(const qm::Path& path, qm::COLORREF color) { return Add(new CShape(path), color); }

    CShape* AddRect(float x, float y, float w, float h, qm::COLORREF color = 0x0000FF)
    {
        qm::Path p;
        p.AddRectangle({x, y, w, h});
        return AddPath(p, color);
    }

    // A polyline, an ellipse, a Bezier curve, an image and a group of two,
    // each kind on a layer of its own, and distinctive placement values.
    void BuildEveryKind()
    {
        AddRect(10, -20, 30, 15, 0x0000FF);
        qm::Path ellipse;
        ellipse.AddEllipse(50, -40, 20, 10);
        AddPath(ellipse, 0x00FF00);
        qm::Path bezier;
        bezier.AddBezier({0, 0}, {5, -10}, {15, -10}, {20, 0});
        CShape* curve = AddPath(bezier, 0xFF0000);
        // Array group 4 makes the next free group 5 after a reopen.
        curve->SetArrayPlace(4, 1, 2);
        ShapeLead lead;
        lead.Valid = 1;
        lead.InType = 1;
        lead.InLineLength = 2.5;
        lead.OutLineLength = 1.25;
        curve->SetLead(lead);

        // Two rows of 4 bytes: 10 one-bit pixels need 2 bytes, and rows are padded to a multiple
        // of 4. Byte 5 lies in the second row, so both rows hold something to lose.
        std::vector<std::uint8_t> pixels(4 * 2, 0);
        pixels[0] = 0xA5;
        pixels[5] = 0x3C;
        Add(new CImageShape(MakeSharedImage(10, 2, 1, pixels, 4000, 4000), 5.0f, -60.0f), 0x000080);

        CShape* a = AddRect(100, -10, 5, 5, 0x808000);
        CShape* b = AddRect(110, -10, 5, 5, 0x808000);
        doc->Selection().Select(a);
        doc->Selection().Select(b);
        doc->Selection().Group();
        doc->Selection().RemoveAllChildren();

        g_ProjectParams.LaserHeadPos = 3;
        g_UserOrigin.UserOriginX = 12.5;
        g_UserOrigin.UserOriginY = -7.25;
        g_ArrayParam.ArrayOffsetX = 1.5;
        g_ArrayParam.ArrayOffsetY = 2.5;
        g_ArrayParam.ArrayNumX = 2;
        g_ArrayParam.ArrayNumY = 3;
        g_LayerTable[0].Times = 7;
    }

    fs::path dir;
    // Declared before doc, and so destroyed after it, as the document keeps a pointer to the view.
    RecordingView view;
    std::unique_ptr<CTesselDoc> doc;
};

} // namespace document_test
