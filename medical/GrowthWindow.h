// Growth records: the four-column table, its record dialog and selection
// list, and the growth chart shown in the table's place.
#pragma once

#include "growth/Growth.h"
#include "medical/TableDialogs.h"
#include "medical/TableWindow.h"

#include <vector>

class TGrowthWindow : public TTableWindow {
public:
    static constexpr int ShowChartId = 1505;
    static constexpr int NextChartId = 1506;
    static constexpr int ChartListId = 1507;

    explicit TGrowthWindow(TKidFrame* frame);
    ~TGrowthWindow() override;

    void SetupWindow() override;
    void Paint(platform::Surface& dc) override;
    void OnControl(int id, int code) override;
    std::vector<platform::ContextItem> ContextMenu() const override;
    void OnContextCommand(int id) override;
    // In chart mode the chart, not the table it stands in for.
    platform::Readable Describe() const override;

    static int MakeEmptyGrowth();
    static void DeleteGrowth();

    platform::Button* ShowChart = nullptr;
    platform::Button* NextChart = nullptr;
    // The plotted points with their percentiles and the records not
    // plotted, beside the chart: read by a person and by a screen reader.
    platform::Edit* ChartList = nullptr;
    bool ChartShown = false;
    growth::Measure Chart = growth::Measure::WeightForAge;

private:
    void PaintChart(platform::Surface& dc);
    // The chart shown: the one chosen, or the first where it has none now.
    growth::Measure ShownChart(const growth::Analysis& analysis) const;
    void ShowControls();
};

class TGrowthDlg : public TTableRecordDlg {
public:
    TGrowthDlg(platform::Window* parent, const char* templateName);
};

class TSelGrowthDlg : public TTableSelDlg {
public:
    TSelGrowthDlg(platform::Window* parent, const char* templateName);
};
