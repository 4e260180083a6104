/*
 * Checks the save and load steps of CChartFileIO without touching a disk. A recording file layer
 * takes the place of the real one: it notes what it is asked to write and hands back one made-up
 * chart when reading. The tests look at the return codes, the messages, the notifications of the
 * container and what is left in it.
 */
#include "chart/CChartContainerData.h"
#include "chart/CChartFileIO.h"

#include "ChartPrinters.h"

#include <gtest/gtest.h>

namespace {

class RecordingIO : public CChartFileIO {
public:
    int WriteCharts(const std::string&, const CChartContainerData& container, const std::string& chartName, bool,
                    std::string&) override {
        names.push_back(chartName);
        charts = container.GetChartCount();
        return 0;
    }
    int ReadCharts(const std::string&, CChartContainerData& target, std::string& message) override {
        // The target is changed before the failure is reported, so a failed load would show if the
        // caller passed its own container in.
        target.Reset();
        target.AddChart(true, true, "read", "", 3, 0, 2.0f, 0.0f, 0xff000000u, {{1, 2}}, false);
        if (fail) {
            message = "File has no charts";
            return 1;
        }
        return 0;
    }
    std::string WriteText(const std::string&, const std::function<void(std::ostream&)>&) override {
        return {};
    }
    std::vector<std::string> names;
    size_t charts = 0;
    bool fail = false;
};

class ChartFileIO : public ::testing::Test {
protected:
    void SetUp() override {
        data.SetNotifySink([this](const CChartNotification& n) { codes.push_back(n.code); });
        data.AddChart(true, true, "a", "", 3, 0, 2.0f, 0.0f, 0xff000000u, {{0, 0}}, false);
        // Chart a is visible and b is hidden, which decides what can be saved later.
        data.AddChart(false, true, "b", "", 3, 0, 2.0f, 0.0f, 0xff000000u, {{0, 0}}, false);
    }
    RecordingIO io;
    CChartContainerData data;
    std::vector<ChartNotifyCode> codes;
};

TEST_F(ChartFileIO, SaveCopiesAndNamesTheSelectedChart) {
    std::string message;
    EXPECT_EQ(CChartFileIO::SaveContainer(&io, data, "/x/c.xml", false, message), 0);
    EXPECT_EQ(codes, (std::vector<ChartNotifyCode>{CN_SAVE_START, CN_SAVE_COPIED}));
    data.SelectChart(1);
    EXPECT_EQ(CChartFileIO::SaveContainer(&io, data, "/x/c.xml", true, message), 0);
    // The writer gets the name of the selected chart, or an empty one when nothing is selected.
    EXPECT_EQ(io.names, (std::vector<std::string>{"", "b"}));
    EXPECT_EQ(io.charts, 2u);
    // The selected chart is hidden: nothing to save without the all-charts switch.
    EXPECT_EQ(CChartFileIO::SaveContainer(&io, data, "/x/c.xml", false, message), 1);
    EXPECT_EQ(io.names.size(), 2u);
}

TEST_F(ChartFileIO, APathWithoutXmlWritesNothing) {
    std::string message;
    // The ending is compared with its case, so .XML doesn't count. The call still returns 0,
    // without a note or a write.
    EXPECT_EQ(CChartFileIO::SaveContainer(&io, data, "/x/c.XML", true, message), 0);
    EXPECT_TRUE(io.names.empty());
    EXPECT_TRUE(codes.empty());
}

TEST_F(ChartFileIO, LoadChangesNothingOnFailure) {
    std::string message;
    io.fail = true;
    EXPECT_EQ(CChartFileIO::LoadContainer(&io, data, "c.xml", message), 1);
    EXPECT_EQ(message, "File has no charts");
    EXPECT_EQ(data.GetChartName(0), "a");
    io.fail = false;
    EXPECT_EQ(CChartFileIO::LoadContainer(&io, data, "c.xml", message), 0);
    // Loading replaces the two charts instead of adding to them.
    EXPECT_EQ(data.GetChartCount(), 1u);
    EXPECT_EQ(data.GetChartName(0), "read");
}

TEST_F(ChartFileIO, WithoutAFileLayerNothingHappens) {
    std::string message;
    EXPECT_EQ(CChartFileIO::SaveContainer(nullptr, data, "c.xml", true, message), 1);
    EXPECT_EQ(message, CChartFileIO::MsgUnavailable);
    EXPECT_EQ(CChartFileIO::LoadContainer(nullptr, data, "c.xml", message), 1);
    EXPECT_EQ(data.GetChartCount(), 2u);
}

} // namespace
