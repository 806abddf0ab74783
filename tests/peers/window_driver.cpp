#include "window_driver.h"

#include "support/zxing_reader.h"
#include "window/Test1.h"

#include <array>
#include <stdexcept>

namespace peer {
namespace {

constexpr std::array<const char *, programs::SYMBOLOGY_COUNT> NAMES = {"EAN/JAN", "Code 39", "Code 128",
                                                                       "NW-7",    "ITF",     "customer barcode"};

// Fills field with text as a user types it; a disabled field can only be left empty.
void Fill(QLineEdit &field, const std::string &text)
{
    if (!field.isEnabled()) {
        if (!text.empty()) {
            throw std::logic_error(field.objectName().toStdString() + " is disabled for this symbology");
        }
        return;
    }
    field.setText(QString::fromStdString(text));
}

void Tick(QCheckBox &box, bool check)
{
    if (!box.isEnabled()) {
        if (check) {
            throw std::logic_error("CHB1 is disabled for this symbology");
        }
        return;
    }
    box.setChecked(check);
}

} // namespace

std::string Describe(const Request &request)
{
    std::string out = std::string(NAMES.at(static_cast<std::size_t>(request.symbology))) + ", Edit1 \"" +
                      Printable(request.data) + "\"";
    if (request.check) {
        out += ", CHB1 ticked";
    }
    if (!request.start.empty()) {
        out += ", Edit2 \"" + Printable(request.start) + "\"";
    }
    if (!request.stop.empty()) {
        out += ", Edit3 \"" + Printable(request.stop) + "\"";
    }
    return out;
}

WindowDriver::WindowDriver() : form_(std::make_unique<TForm1>())
{
    form_->show();
}

WindowDriver::~WindowDriver() = default;

QImage WindowDriver::Draw(const Request &request, int magnification)
{
    TForm1 &form = *form_;
    // A pick in the list: the index changes and the window's handler for a user's pick runs.
    form.CB01->setCurrentIndex(static_cast<int>(request.symbology));
    form.CB01Change(form.CB01);
    form.Edit1->setText(QString::fromStdString(request.data));
    Tick(*form.CHB1, request.check);
    Fill(*form.Edit2, request.start);
    Fill(*form.Edit3, request.stop);
    form.CB02->setCurrentIndex(magnification - 1);
    form.DispClick(form.Disp);
    return form.Image1->Bitmap();
}

} // namespace peer
