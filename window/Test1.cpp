// Unit Test1: the window, its defaults, the per-symbology presets, the display request and its drawing.
#include "window/Test1.h"

#include "barcode/barcode.h"
#include "window/ErrorReport.h"
#include "window/ShiftJis.h"

#include <QFont>
#include <QScreen>

#include <algorithm>
#include <array>
#include <climits>
#include <limits>
#include <string>
#include <utility>

TForm1 *Form1 = nullptr;

namespace {

// The item index of CB01.
enum class Symbology { Jan = 0, Code39, Code128, Nw7, Itf, Customer };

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

// What picking a symbology does to CHB1, Edit2, Edit3 and Note, by CB01 index. The check box is enabled exactly
// when it starts out ticked. CR LF breaks a memo line; QLabel shows it as one line break.
struct OptionPreset
{
    bool checkDigit;
    const char *startText;
    bool startEnabled;
    const char *stopText;
    bool stopEnabled;
    const char *memo;
};

constexpr std::array<OptionPreset, 6> PRESETS = {{
    {false, "", false, "", false,
     "13桁/8桁(数値のみ)で入力して下さい。\r\n12桁/7桁のチェックディジット無しの入力も可能です。"},
    {true, "*", false, "*", false, "入力桁は任意です。\r\n数字/アルファベット/7種の記号を使えます。"},
    {false, "A", true, "", false,
     "入力桁は任意です。\r\n128文字の文字/記号を使えます。\r\n"
     "特殊キャラクタは「<>」で括って下さい。「>」は「>>」、「<」は「<<」で入力して下さい。"},
    {true, "A", true, "A", true, "入力桁は任意です。\r\n数字/10種のアルファベットと記号を使えます。"},
    {true, "", false, "", false,
     "入力桁は任意です。(標準物流シンボルの場合は6桁/14桁/16桁)\r\n数値のみで入力して下さい。"},
    {false, "", false, "", false, "郵便番号7桁 + 整理番号3桁(包括番号の場合)で入力して下さい。"},
}};

// Linear symbols start this many pixel columns from the picture's left edge.
constexpr int LEFT_MARGIN = 30;
// A bar column runs from row 0 to this row, which the pen leaves out: rows 0 to 98 are the picture's full height.
constexpr int BAR_LINE_END = 99;

constexpr QRgb WHITE = qRgb(255, 255, 255);
constexpr QRgb BLACK = qRgb(0, 0, 0);

// The thirds of a four-state position, bottom first, with their top and bottom rows in units of the
// magnification: a third is 2m rows high.
struct Third
{
    int bit;
    int top;
    int bottom;
};
constexpr std::array<Third, 3> THIRDS = {{{1, 4, 6}, {2, 2, 4}, {4, 0, 2}}};

int ClampToInt(long long value)
{
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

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

// The field's text as the encoders see it: Shift_JIS bytes.
std::string FieldBytes(const QLineEdit &field)
{
    return window::Utf8ToShiftJis(field.text().toStdString());
}

// The first byte of the field's text, or character code 0 when it is empty.
char FirstCharacter(const QLineEdit &field)
{
    const std::string bytes = FieldBytes(field);
    return bytes.empty() ? '\0' : bytes.front();
}

// Calls the one encoder that index selects, reading only the controls that encoder needs, in the order the
// encoder takes them. Any other index selects nothing and gives an empty element string.
std::string EncodeSelected(int index, const TForm1 &form)
{
    switch (static_cast<Symbology>(index)) {
    case Symbology::Jan:
        return barcode::EncodeJan(FieldBytes(*form.Edit1));
    case Symbology::Code39: {
        const std::string data = FieldBytes(*form.Edit1);
        return barcode::EncodeCode39(data, form.CHB1->isChecked());
    }
    case Symbology::Code128: {
        const std::string data = FieldBytes(*form.Edit1);
        const char start = FirstCharacter(*form.Edit2);
        return barcode::EncodeCode128(data, start);
    }
    case Symbology::Nw7: {
        const std::string data = FieldBytes(*form.Edit1);
        const char start = FirstCharacter(*form.Edit2);
        const char stop = FirstCharacter(*form.Edit3);
        return barcode::EncodeNw7(data, start, stop, form.CHB1->isChecked());
    }
    case Symbology::Itf: {
        const std::string data = FieldBytes(*form.Edit1);
        return barcode::EncodeItf(data, form.CHB1->isChecked());
    }
    case Symbology::Customer:
        return barcode::EncodeCustomer(window::PadCustomerData(FieldBytes(*form.Edit1)));
    }
    return {};
}

// Linear reading: each digit v is a bar (odd) or a space (even) of v div 2 + 1 modules. Every pixel column of
// a bar is its own one-pixel line. A non-digit stops the drawing there with EConvertError.
void DrawLinear(TForm1 &form, const std::string &elements, int magnification)
{
    int x = 0;
    for (const char c : elements) {
        const int v = barcode::ReadDigit(c);
        const int width = (v / 2 + 1) * magnification;
        if (v % 2 == 0) {
            x += width;
            continue;
        }
        for (int column = 0; column < width; ++column) {
            form.DrawModuleLine(x);
            ++x;
        }
    }
}

// Four-state reading: each digit is one position, a mask over the thirds of the height.
void DrawFourState(TForm1 &form, const std::string &elements, int magnification)
{
    for (std::size_t i = 0; i < elements.size(); ++i) {
        form.DrawCustomerBar(static_cast<int>(i), magnification, barcode::ReadDigit(elements[i]));
    }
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
    CB01->setCurrentIndex(static_cast<int>(Symbology::Jan));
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
    if (index < 0 || index >= static_cast<int>(PRESETS.size())) {
        return;
    }
    const OptionPreset &preset = PRESETS[index];
    CHB1->setEnabled(preset.checkDigit);
    CHB1->setChecked(preset.checkDigit);
    Edit2->setText(QString::fromUtf8(preset.startText));
    Edit2->setEnabled(preset.startEnabled);
    Edit3->setText(QString::fromUtf8(preset.stopText));
    Edit3->setEnabled(preset.stopEnabled);
    Note->setText(QString::fromUtf8(preset.memo));
}

void TForm1::DispClick(QObject *)
{
    window::Canvas &canvas = Image1->GetCanvas();
    canvas.SetBrushColor(WHITE);
    canvas.FillRect(0, 0, Image1->width(), Image1->height());

    const std::string elements = EncodeSelected(CB01->currentIndex(), *this);
    const int magnification = CB02->currentIndex() + 1;
    if (CB01->currentIndex() == static_cast<int>(Symbology::Customer)) {
        DrawFourState(*this, elements, magnification);
    } else {
        DrawLinear(*this, elements, magnification);
    }
}

void TForm1::DrawModuleLine(int x)
{
    const int column = ClampToInt(static_cast<long long>(x) + LEFT_MARGIN);
    window::Canvas &canvas = Image1->GetCanvas();
    canvas.MoveTo(column, 0);
    canvas.LineTo(column, BAR_LINE_END);
}

// Position i covers columns (i - 1)·m to i·m - 1, so position 0 lies left of the picture and never shows.
void TForm1::DrawCustomerBar(int position, int magnification, int mask)
{
    window::Canvas &canvas = Image1->GetCanvas();
    canvas.SetBrushColor(BLACK);
    const long long m = magnification;
    const int left = ClampToInt((position - 1LL) * m);
    const int right = ClampToInt(position * m);
    for (const Third &third : THIRDS) {
        if ((mask & third.bit) != 0) {
            canvas.FillRect(left, ClampToInt(third.top * m), right, ClampToInt(third.bottom * m));
        }
    }
}
