// Unit Test1: the window, its defaults, the per-symbology presets, the display request and its drawing, and the
// copy and save of its picture.
#include "window/Test1.h"

#include "window/ErrorReport.h"

#include "programs/Drawing.h"
#include "programs/HumanText.h"
#include "programs/Picture.h"

#include <QClipboard>
#include <QFileDialog>
#include <QFont>
#include <QGuiApplication>
#include <QKeySequence>
#include <QSaveFile>
#include <QScreen>

#include <array>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>

TForm1 *Form1 = nullptr;

namespace {

// The window was laid out with these two faces; where they are missing, IPA Gothic from fonts-ipafont-gothic
// stands in (proportional for proportional, fixed for fixed), so the Japanese texts render on any machine.
const QString WINDOW_FACE = QStringLiteral("ＭＳ Ｐゴシック");
const QString GOTHIC_FACE = QStringLiteral("ＭＳ ゴシック");

void InstallFontSubstitutes()
{
    static const bool installed = [] {
        QFont::insertSubstitution(WINDOW_FACE, QStringLiteral("IPAPGothic"));
        QFont::insertSubstitution(GOTHIC_FACE, QStringLiteral("IPAGothic"));
        return true;
    }();
    (void)installed;
}

QFont Face(const QString &family, int pixelHeight)
{
    QFont font(family);
    font.setPixelSize(pixelHeight);
    return font;
}

// The memo of each CB01 index. CR LF breaks a memo line; QLabel shows it as one line break.
constexpr std::array<const char *, programs::SYMBOLOGY_COUNT> MEMOS = {
    "13桁/8桁(数値のみ)で入力して下さい。\r\n12桁/7桁のチェックディジット無しの入力も可能です。",
    "入力桁は任意です。\r\n数字/アルファベット/7種の記号を使えます。",
    "入力桁は任意です。\r\n128文字の文字/記号を使えます。\r\n"
    "特殊キャラクタは「<>」で括って下さい。「>」は「>>」、「<」は「<<」で入力して下さい。",
    "入力桁は任意です。\r\n数字/10種のアルファベットと記号を使えます。",
    "入力桁は任意です。(標準物流シンボルの場合は6桁/14桁/16桁)\r\n数値のみで入力して下さい。",
    "郵便番号7桁 + 整理番号3桁(包括番号の場合)で入力して下さい。",
};

// The save dialog's filters; the one chosen decides the format.
const QString PNG_FILTER = QStringLiteral("PNG 画像 (*.png)");
const QString SVG_FILTER = QStringLiteral("SVG 画像 (*.svg)");
const QString PDF_FILTER = QStringLiteral("PDF 文書 (*.pdf)");

QFrame *MakePanel(QWidget *parent, int bevelWidth)
{
    auto *panel = new QFrame(parent);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(bevelWidth);
    return panel;
}

QLabel *MakeLabel(QWidget *parent, const QString &text, const QFont &font)
{
    auto *label = new QLabel(text, parent);
    label->setFont(font);
    return label;
}

QComboBox *MakeList(QWidget *parent, const QStringList &items)
{
    auto *list = new QComboBox(parent);
    list->setEditable(false);
    list->addItems(items);
    // Adding the first item selects it; the lists start with nothing selected.
    list->setCurrentIndex(-1);
    return list;
}

// The save dialog's filters, each with the format it chooses and that format's extension.
struct SaveFilter
{
    QString filter;
    barcode::print::Format format;
    QString extension;
};
const std::array<SaveFilter, 3> SAVE_FILTERS = {{
    {PNG_FILTER, barcode::print::Format::Png, QStringLiteral(".png")},
    {SVG_FILTER, barcode::print::Format::Svg, QStringLiteral(".svg")},
    {PDF_FILTER, barcode::print::Format::Pdf, QStringLiteral(".pdf")},
}};

const SaveFilter &FilterOf(const QString &filter)
{
    for (const SaveFilter &saveFilter : SAVE_FILTERS) {
        if (saveFilter.filter == filter) {
            return saveFilter;
        }
    }
    return SAVE_FILTERS.front();
}

// The chosen name with the format's extension, added when the user left it out.
QString WithExtension(const QString &fileName, const SaveFilter &saveFilter)
{
    if (barcode::print::FormatOfFileName(fileName.toStdString()) == saveFilter.format) {
        return fileName;
    }
    return fileName + saveFilter.extension;
}

} // namespace

TForm1::TForm1(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint)
{
    InstallFontSubstitutes();
    const QFont gothic13 = Face(GOTHIC_FACE, 13);
    const QFont gothic12 = Face(GOTHIC_FACE, 12);

    setWindowTitle(QStringLiteral("Barcode Test"));
    setFont(Face(WINDOW_FACE, 12));
    setFixedSize(555, 337);

    Panel1 = MakePanel(this, 2);
    Panel1->setGeometry(0, 189, 555, 107);
    Image1 = new TImage(Panel1);
    Image1->setGeometry(4, 4, 547, 99);

    Panel2 = MakePanel(this, 1);
    Panel2->setGeometry(0, 0, 555, 189);
    Label3 = MakeLabel(Panel2, QStringLiteral("バーコード文字列:"), gothic13);
    Label3->setGeometry(8, 8, 111, 13);
    Edit1 = new QLineEdit(Panel2);
    // The data text has no length limit; Qt's default would cut a paste at 32767 characters.
    Edit1->setMaxLength(std::numeric_limits<int>::max());
    Edit1->setFont(gothic13);
    Edit1->setGeometry(124, 4, 425, 21);

    GroupBox1 = new QGroupBox(QStringLiteral("設定"), Panel2);
    GroupBox1->setGeometry(8, 32, 541, 73);
    Label4 = MakeLabel(GroupBox1, QStringLiteral("タイプ:"), gothic13);
    Label4->setGeometry(16, 24, 46, 13);
    Label5 = MakeLabel(GroupBox1, QStringLiteral("倍率:"), gothic13);
    Label5->setGeometry(16, 48, 33, 13);
    Label6 = MakeLabel(GroupBox1, QStringLiteral("スタート："), gothic12);
    Label6->setGeometry(356, 52, 60, 12);
    Label7 = MakeLabel(GroupBox1, QStringLiteral("ストップ："), gothic12);
    Label7->setGeometry(452, 50, 60, 12);
    CB01 = MakeList(GroupBox1, {QStringLiteral("JAN(短縮)/EAN"), QStringLiteral("CODE-39"), QStringLiteral("CODE-128"),
                                QStringLiteral("NW-7(CODABAR)"), QStringLiteral("ITF(Interleaved 2of5)"),
                                QStringLiteral("カスタマーバーコード")});
    CB01->setGeometry(64, 20, 177, 20);
    CHB1 = new QCheckBox(QStringLiteral("チェックディジット"), GroupBox1);
    CHB1->setFont(gothic12);
    CHB1->setGeometry(246, 22, 135, 17);
    Edit2 = new QLineEdit(QStringLiteral("*"), GroupBox1);
    Edit2->setMaxLength(1);
    Edit2->setGeometry(415, 47, 21, 20);
    Edit3 = new QLineEdit(QStringLiteral("*"), GroupBox1);
    Edit3->setMaxLength(1);
    Edit3->setGeometry(511, 47, 21, 20);
    CB02 =
        MakeList(GroupBox1, {QStringLiteral("x1"), QStringLiteral("x2"), QStringLiteral("x3"), QStringLiteral("x4")});
    CB02->setGeometry(64, 44, 49, 20);

    GroupBox2 = new QGroupBox(QStringLiteral("メモ"), Panel2);
    GroupBox2->setGeometry(8, 112, 541, 69);
    Note = new QLabel(GroupBox2);
    Note->setTextFormat(Qt::PlainText);
    Note->setWordWrap(true);
    Note->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Note->setFixedSize(525, 45);
    Note->move(8, 16);

    Panel3 = MakePanel(this, 1);
    Panel3->setGeometry(0, 296, 555, 41);
    Disp = new QPushButton(QStringLiteral("Disp"), Panel3);
    Disp->setGeometry(472, 8, 75, 25);
    // Enter presses the button when it has the focus, as Space does; Qt does this by itself only in dialogs.
    Disp->setAutoDefault(true);

    // Each control carries its member's name, as in the form description.
    setObjectName(QStringLiteral("Form1"));
    const std::array<std::pair<QWidget *, const char *>, 19> names = {{
        {Panel1, "Panel1"}, {Image1, "Image1"}, {Panel2, "Panel2"},       {Edit1, "Edit1"},   {Panel3, "Panel3"},
        {Disp, "Disp"},     {Label3, "Label3"}, {GroupBox1, "GroupBox1"}, {Label4, "Label4"}, {CB01, "CB01"},
        {Label5, "Label5"}, {CHB1, "CHB1"},     {Label6, "Label6"},       {Edit2, "Edit2"},   {Label7, "Label7"},
        {Edit3, "Edit3"},   {CB02, "CB02"},     {GroupBox2, "GroupBox2"}, {Note, "Note"},
    }};
    for (const auto &[control, name] : names) {
        control->setObjectName(QLatin1String(name));
    }

    // Tab order: Edit1, then the settings box in its own order, then the button bar.
    QWidget::setTabOrder(Edit1, CB01);
    QWidget::setTabOrder(CB01, CHB1);
    QWidget::setTabOrder(CHB1, Edit2);
    QWidget::setTabOrder(Edit2, Edit3);
    QWidget::setTabOrder(Edit3, CB02);
    QWidget::setTabOrder(CB02, Disp);

    // activated fires for a user's pick only, never when code sets the index.
    connect(CB01, &QComboBox::activated, this, [this] { window::RunReported([this] { CB01Change(CB01); }); });
    connect(Disp, &QPushButton::clicked, this, [this] { window::RunReported([this] { DispClick(Disp); }); });

    // The export lives in the picture's context menu. Copy takes no shortcut, so Ctrl+C keeps copying the selected
    // text of the fields; Ctrl+S saves from anywhere in the window.
    CopyAction = new QAction(QStringLiteral("コピー"), this);
    SaveAction = new QAction(QStringLiteral("名前を付けて保存..."), this);
    CopyAction->setObjectName(QStringLiteral("CopyAction"));
    SaveAction->setObjectName(QStringLiteral("SaveAction"));
    SaveAction->setShortcut(QKeySequence::Save);
    SaveAction->setShortcutContext(Qt::WindowShortcut);
    Image1->addAction(CopyAction);
    Image1->addAction(SaveAction);
    Image1->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(CopyAction, &QAction::triggered, this, [this] { window::RunReported([this] { CopySymbol(); }); });
    connect(SaveAction, &QAction::triggered, this, [this] { window::RunReported([this] { SaveSymbolAs(); }); });
    SetShownSymbol(std::nullopt);

    if (const QScreen *screen = this->screen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
}

void TForm1::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    window::RunReported([this] { FormShow(this); });
}

void TForm1::FormShow(QObject *)
{
    if (Tag != 0) {
        return;
    }
    // Setting the index from code runs no handler, so the presets are applied by hand.
    CB01->setCurrentIndex(static_cast<int>(programs::Symbology::Jan));
    CB01Change(CB01);
    CB02->setCurrentIndex(1);
    Tag = 1;
}

void TForm1::CB01Change(QObject *Sender)
{
    const auto *list = qobject_cast<const QComboBox *>(Sender);
    if (list == nullptr) {
        return;
    }
    const int index = list->currentIndex();
    const programs::OptionPreset *preset = programs::PresetOf(index);
    if (preset == nullptr) {
        return;
    }
    CHB1->setEnabled(preset->checkDigit);
    CHB1->setChecked(preset->checkDigit);
    Edit2->setText(QString::fromUtf8(preset->startText));
    Edit2->setEnabled(preset->startEnabled);
    Edit3->setText(QString::fromUtf8(preset->stopText));
    Edit3->setEnabled(preset->stopEnabled);
    Note->setText(QString::fromUtf8(MEMOS[index]));
}

// The picture is cleared and the actions disabled before anything can fail, so that an error or a refusal leaves
// a white picture with nothing to export.
void TForm1::DispClick(QObject *)
{
    SetShownSymbol(std::nullopt);
    programs::Canvas &canvas = Image1->GetCanvas();
    canvas.SetBrushColor(programs::WHITE);
    canvas.FillRect(0, 0, Image1->width(), Image1->height());

    const int index = CB01->currentIndex();
    programs::Request request = ReadRequest();
    const std::string elements = programs::EncodeRequest(index, request);
    const int m = CB02->currentIndex() + 1;
    const programs::ElementReading reading = programs::ReadingOf(index);
    if (reading == programs::ElementReading::FourState) {
        for (std::size_t i = 0; i < elements.size(); ++i) {
            DrawCustomerBar(programs::ClampToInt(static_cast<long long>(i)), m, barcode::ReadDigit(elements[i]));
        }
    } else {
        // Each pixel column of a bar is its own one-pixel line.
        programs::ForEachBar(elements, [this, m](long long module, int modules) {
            for (long long x = module * m; x < (module + modules) * m; ++x) {
                DrawModuleLine(programs::ClampToInt(x));
            }
        });
    }
    if (!elements.empty() && m > 0) {
        SetShownSymbol(ShownSymbol{index, std::move(request), elements, m});
    }
}

programs::Request TForm1::ReadRequest() const
{
    return {Edit1->text().toStdString(), CHB1->isChecked(), Edit2->text().toStdString(), Edit3->text().toStdString()};
}

void TForm1::DrawModuleLine(int x)
{
    const int column = programs::ClampToInt(static_cast<long long>(x) + programs::PICTURE_LINEAR.left);
    programs::Canvas &canvas = Image1->GetCanvas();
    canvas.MoveTo(column, 0);
    canvas.LineTo(column, programs::PICTURE_LINEAR.barEnd);
}

void TForm1::DrawCustomerBar(int position, int magnification, int mask)
{
    programs::Canvas &canvas = Image1->GetCanvas();
    canvas.SetBrushColor(programs::BLACK);
    const long long m = magnification;
    const long long left = programs::PositionLeft(position, m);
    for (const programs::Third &third : programs::THIRDS) {
        if ((mask & third.bit) != 0) {
            canvas.FillRect(programs::ClampToInt(left), programs::ClampToInt(third.top * programs::THIRD_ROWS * m),
                            programs::ClampToInt(left + m),
                            programs::ClampToInt(third.bottom * programs::THIRD_ROWS * m));
        }
    }
}

void TForm1::SetShownSymbol(std::optional<ShownSymbol> symbol)
{
    shownSymbol_ = std::move(symbol);
    CopyAction->setEnabled(shownSymbol_.has_value());
    SaveAction->setEnabled(shownSymbol_.has_value());
}

// The text is what the symbol carries, worked out from the request the picture was drawn from, so changing the
// fields after Disp changes nothing that is exported.
barcode::print::Symbol TForm1::ExportLayout() const
{
    barcode::print::Options options;
    options.moduleDots = shownSymbol_->magnification;
    return barcode::print::LayOut(static_cast<barcode::print::Symbology>(shownSymbol_->index), shownSymbol_->elements,
                                  programs::HumanText(shownSymbol_->index, shownSymbol_->request), options);
}

void TForm1::CopySymbol()
{
    if (shownSymbol_) {
        const barcode::print::Bitmap bitmap = barcode::print::Raster(ExportLayout());
        QImage image(bitmap.Row(0), bitmap.Width(), bitmap.Height(), static_cast<qsizetype>(bitmap.BytesPerRow()),
                     QImage::Format_Mono);
        image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
        // The image only borrows the bitmap's bits; the clipboard gets its own copy.
        QGuiApplication::clipboard()->setImage(image.copy());
    }
}

void TForm1::SaveSymbolAs()
{
    if (!shownSymbol_) {
        return;
    }
    QStringList filters;
    for (const SaveFilter &saveFilter : SAVE_FILTERS) {
        filters << saveFilter.filter;
    }
    QString filter = PNG_FILTER;
    const QString fileName =
        QFileDialog::getSaveFileName(this, QStringLiteral("名前を付けて保存"), QStringLiteral("barcode.png"),
                                     filters.join(QStringLiteral(";;")), &filter);
    if (fileName.isEmpty()) {
        return;
    }
    const SaveFilter &chosen = FilterOf(filter);
    SaveSymbol(WithExtension(fileName, chosen), chosen.format);
}

// QSaveFile writes beside the target and renames only a complete file over it, so a failed save destroys nothing.
void TForm1::SaveSymbol(const QString &fileName, barcode::print::Format format)
{
    if (!shownSymbol_) {
        return;
    }
    const std::string data = barcode::print::File(ExportLayout(), format);
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(data.data(), static_cast<qint64>(data.size())) != static_cast<qint64>(data.size()) ||
        !file.commit()) {
        throw std::runtime_error(
            QStringLiteral("'%1' に保存できません (%2)").arg(fileName, file.errorString()).toStdString());
    }
}
