// The test window driven as a user drives it: keys into Edit1, a pick in CB01, a click on Disp. The proof is the
// picture: Image1's bitmap is read back pixel by pixel and compared with pictures drawn independently (support/)
// from element strings written out by hand from the symbologies' worked examples.
#include "programs/Request.h"
#include "window/ErrorReport.h"
#include "window/Test1.h"

#include "support/pictures.h"
#include "support/worked_examples.h"

#if BARCODE_PEER_READER
#include "support/zxing_reader.h"
#endif

#include <QClipboard>
#include <QFileDialog>
#include <QFontInfo>
#include <QMenu>
#include <QMimeData>
#include <QtTest>

#include <array>
#include <climits>
#include <memory>
#include <string>
#include <vector>

namespace {

using programs::Symbology;
using support::Difference;
using support::PICTURE_HEIGHT;
using support::PICTURE_MARGIN;
using support::PICTURE_WIDTH;
using support::WhitePicture;

const QRgb WHITE = qRgb(255, 255, 255);
const QRgb BLACK = qRgb(0, 0, 0);

// CB01's item of a symbology.
constexpr int Index(Symbology symbology)
{
    return static_cast<int>(symbology);
}

// The memo texts; CR LF breaks a line.
const std::array<QString, programs::SYMBOLOGY_COUNT> MEMOS = {
    QStringLiteral("13桁/8桁(数値のみ)で入力して下さい。\r\n12桁/7桁のチェックディジット無しの入力も可能です。"),
    QStringLiteral("入力桁は任意です。\r\n数字/アルファベット/7種の記号を使えます。"),
    QStringLiteral("入力桁は任意です。\r\n128文字の文字/記号を使えます。\r\n特殊キャラクタは「<>」で括って下さい。"
                   "「>」は「>>」、「<」は「<<」で入力して下さい。"),
    QStringLiteral("入力桁は任意です。\r\n数字/10種のアルファベットと記号を使えます。"),
    QStringLiteral("入力桁は任意です。(標準物流シンボルの場合は6桁/14桁/16桁)\r\n数値のみで入力して下さい。"),
    QStringLiteral("郵便番号7桁 + 整理番号3桁(包括番号の場合)で入力して下さい。"),
};

// Answers the next save dialog once it is open: picks the filter, enters the file name and accepts, or cancels when
// no file name is given. The dialog runs its own event loop, so the answer comes from a timer.
class SaveDialogAnswer
{
public:
    SaveDialogAnswer(const QString &fileName, const QString &filter) : fileName_(fileName), filter_(filter)
    {
        timer_.callOnTimeout([this] { Poll(); });
        timer_.start(10);
    }

    bool Seen() const { return seen_; }
    QStringList Filters() const { return filters_; }

private:
    void Poll()
    {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        // A dialog that never opens stops the polling after five seconds.
        if (dialog == nullptr) {
            if (++polls_ > 500) {
                timer_.stop();
            }
            return;
        }
        timer_.stop();
        seen_ = true;
        filters_ = dialog->nameFilters();
        if (fileName_.isEmpty()) {
            dialog->reject();
            return;
        }
        dialog->selectNameFilter(filter_);
        // The name typed into the name field, as a user types a whole path there.
        auto *nameField = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        if (nameField == nullptr) {
            dialog->reject();
            return;
        }
        nameField->setText(fileName_);
        // QFileDialog keeps its own accept() protected; through QDialog it still checks the name as a user's OK does.
        static_cast<QDialog *>(dialog)->accept();
        // A dialog that does not take the name is closed, so that a failing test cannot hang.
        if (dialog->isVisible()) {
            dialog->reject();
        }
    }

    QString fileName_;
    QString filter_;
    QTimer timer_;
    int polls_ = 0;
    bool seen_ = false;
    QStringList filters_;
};

const QString COPY_ITEM = QStringLiteral("コピー");
const QString SAVE_ITEM = QStringLiteral("名前を付けて保存...");
const QString PNG_FILTER = QStringLiteral("PNG 画像 (*.png)");
const QString SVG_FILTER = QStringLiteral("SVG 画像 (*.svg)");
const QString PDF_FILTER = QStringLiteral("PDF 文書 (*.pdf)");

bool IsDark(const QImage &image, int x, int y)
{
    return qGray(image.pixel(x, y)) < 128;
}

// Rows that hold ink below the bars of a linear symbol: the text. A symbol's first bar column is dark from the top.
bool InkBelowTheBars(const QImage &image, int firstBarColumn)
{
    int barBottom = 0;
    while (barBottom < image.height() && IsDark(image, firstBarColumn, barBottom)) {
        ++barBottom;
    }
    for (int y = barBottom; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (IsDark(image, x, y)) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

class WindowTest : public QObject
{
    Q_OBJECT

private:
    QStringList reports_;

    std::unique_ptr<TForm1> ShownForm()
    {
        auto form = std::make_unique<TForm1>();
        form->show();
        return form;
    }

    // A pick by keyboard: the arrow key moves the list to index and fires activated, as a pick with the mouse
    // does. The step before it is set from code, which runs no handler.
    static void PickSymbology(TForm1 &form, int index)
    {
        form.CB01->setCurrentIndex(index == 0 ? 1 : index - 1);
        QTest::keyClick(form.CB01, index == 0 ? Qt::Key_Up : Qt::Key_Down);
        QCOMPARE(form.CB01->currentIndex(), index);
    }

    // Keys for ASCII texts; anything else arrives in one key event carrying the whole text, as an input method
    // commits it.
    static void TypeData(TForm1 &form, const QString &text)
    {
        form.Edit1->clear();
        bool ascii = true;
        for (const QChar c : text) {
            ascii = ascii && c.unicode() < 0x80;
        }
        if (ascii) {
            QTest::keyClicks(form.Edit1, text);
        } else {
            QTest::sendKeyEvent(QTest::Click, form.Edit1, Qt::Key_unknown, text, Qt::NoModifier);
        }
        QCOMPARE(form.Edit1->text(), text);
    }

    static void PressDisp(TForm1 &form) { QTest::mouseClick(form.Disp, Qt::LeftButton); }

    // A symbol on the picture, so that a request which draws nothing is seen to clear it.
    static void DrawSomething(TForm1 &form)
    {
        TypeData(form, QStringLiteral("490123456789"));
        PressDisp(form);
        QVERIFY(Difference(form.Image1->Bitmap(), WhitePicture()) != QString());
    }

private slots:
    void init()
    {
        reports_.clear();
        window::SetExceptionReport([this](const std::string &text) { reports_ << QString::fromStdString(text); });
    }

    void cleanup() { window::SetExceptionReport({}); }

    void contentsAtCreation()
    {
        const TForm1 form;
        QCOMPARE(form.Tag, 0);
        QCOMPARE(form.CB01->currentIndex(), -1);
        QCOMPARE(form.CB02->currentIndex(), -1);
        QCOMPARE(form.Edit1->text(), QString());
        QCOMPARE(form.Edit2->text(), QStringLiteral("*"));
        QCOMPARE(form.Edit3->text(), QStringLiteral("*"));
        QVERIFY(!form.CHB1->isChecked());
        QCOMPARE(form.Note->text(), QString());
        QVERIFY(form.Image1->Bitmap().isNull());
    }

    void defaultsAfterFirstShowing()
    {
        const auto form = ShownForm();
        QCOMPARE(form->Tag, 1);
        QCOMPARE(form->CB01->currentIndex(), Index(Symbology::Jan));
        QCOMPARE(form->CB02->currentIndex(), 1);
        QCOMPARE(form->CB02->currentText(), QStringLiteral("x2"));
        QVERIFY(!form->CHB1->isEnabled());
        QVERIFY(!form->CHB1->isChecked());
        QCOMPARE(form->Edit2->text(), QString());
        QVERIFY(!form->Edit2->isEnabled());
        QCOMPARE(form->Edit3->text(), QString());
        QVERIFY(!form->Edit3->isEnabled());
        QCOMPARE(form->Note->text(), MEMOS[Index(Symbology::Jan)]);
        QVERIFY(form->Edit1->isEnabled());
        QVERIFY(form->Disp->isEnabled());
    }

    void window()
    {
        const auto form = ShownForm();
        QCOMPARE(form->windowTitle(), QStringLiteral("Barcode Test"));
        QCOMPARE(form->size(), QSize(555, 337));
        QCOMPARE(form->minimumSize(), QSize(555, 337));
        QCOMPARE(form->maximumSize(), QSize(555, 337));
        const Qt::WindowFlags flags = form->windowFlags();
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(flags.testFlag(Qt::WindowSystemMenuHint));
        QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        QCOMPARE(form->font().family(), QStringLiteral("ＭＳ Ｐゴシック"));
        QCOMPARE(form->font().pixelSize(), 12);
        QCOMPARE(form->CB01->count(), 6);
        const QStringList types = {QStringLiteral("JAN(短縮)/EAN"),
                                   QStringLiteral("CODE-39"),
                                   QStringLiteral("CODE-128"),
                                   QStringLiteral("NW-7(CODABAR)"),
                                   QStringLiteral("ITF(Interleaved 2of5)"),
                                   QStringLiteral("カスタマーバーコード")};
        const QStringList magnifications = {QStringLiteral("x1"), QStringLiteral("x2"), QStringLiteral("x3"),
                                            QStringLiteral("x4")};
        for (int i = 0; i < types.size(); ++i) {
            QCOMPARE(form->CB01->itemText(i), types[i]);
        }
        QCOMPARE(form->CB02->count(), 4);
        for (int i = 0; i < magnifications.size(); ++i) {
            QCOMPARE(form->CB02->itemText(i), magnifications[i]);
        }
        QVERIFY(!form->CB01->isEditable());
        QVERIFY(!form->CB02->isEditable());
        form->Edit1->setText(QString(40000, QLatin1Char('1')));
        QCOMPARE(form->Edit1->text().size(), 40000);
        QCOMPARE(form->Edit2->maxLength(), 1);
        QCOMPARE(form->Edit3->maxLength(), 1);
        QVERIFY(form->Note->wordWrap());
        QCOMPARE(form->Note->minimumSize(), form->Note->maximumSize());
    }

    void layout_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("face");
        QTest::addColumn<int>("pixels");

        const QString window = QStringLiteral("ＭＳ Ｐゴシック");
        const QString gothic = QStringLiteral("ＭＳ ゴシック");
        const auto row = [](const char *control, const char *parent, QRect geometry, const QString &text,
                            const QString &face, int pixels) {
            QTest::newRow(control) << control << parent << geometry << text << face << pixels;
        };
        row("Panel1", "Form1", QRect(0, 189, 555, 107), {}, window, 12);
        row("Image1", "Panel1", QRect(4, 4, 547, 99), {}, window, 12);
        row("Panel2", "Form1", QRect(0, 0, 555, 189), {}, window, 12);
        row("Label3", "Panel2", QRect(8, 8, 111, 13), QStringLiteral("バーコード文字列:"), gothic, 13);
        row("Edit1", "Panel2", QRect(124, 4, 425, 21), {}, gothic, 13);
        row("GroupBox1", "Panel2", QRect(8, 32, 541, 73), QStringLiteral("設定"), window, 12);
        row("Label4", "GroupBox1", QRect(16, 24, 46, 13), QStringLiteral("タイプ:"), gothic, 13);
        row("Label5", "GroupBox1", QRect(16, 48, 33, 13), QStringLiteral("倍率:"), gothic, 13);
        row("Label6", "GroupBox1", QRect(356, 52, 60, 12), QStringLiteral("スタート："), gothic, 12);
        row("Label7", "GroupBox1", QRect(452, 50, 60, 12), QStringLiteral("ストップ："), gothic, 12);
        row("CB01", "GroupBox1", QRect(64, 20, 177, 20), QStringLiteral("JAN(短縮)/EAN"), window, 12);
        row("CHB1", "GroupBox1", QRect(246, 22, 135, 17), QStringLiteral("チェックディジット"), gothic, 12);
        row("Edit2", "GroupBox1", QRect(415, 47, 21, 20), {}, window, 12);
        row("Edit3", "GroupBox1", QRect(511, 47, 21, 20), {}, window, 12);
        row("CB02", "GroupBox1", QRect(64, 44, 49, 20), QStringLiteral("x2"), window, 12);
        row("GroupBox2", "Panel2", QRect(8, 112, 541, 69), QStringLiteral("メモ"), window, 12);
        row("Note", "GroupBox2", QRect(8, 16, 525, 45), MEMOS[Index(Symbology::Jan)], window, 12);
        row("Panel3", "Form1", QRect(0, 296, 555, 41), {}, window, 12);
        row("Disp", "Panel3", QRect(472, 8, 75, 25), QStringLiteral("Disp"), window, 12);
    }

    void layout()
    {
        QFETCH(QString, control);
        QFETCH(QString, parent);
        QFETCH(QRect, geometry);
        QFETCH(QString, text);
        QFETCH(QString, face);
        QFETCH(int, pixels);

        const auto form = ShownForm();
        const auto *widget = form->findChild<QWidget *>(control);
        QVERIFY(widget != nullptr);
        QCOMPARE(widget->parentWidget()->objectName(), parent);
        QCOMPARE(widget->geometry(), geometry);
        QCOMPARE(widget->font().family(), face);
        QCOMPARE(widget->font().pixelSize(), pixels);
        if (const auto *label = qobject_cast<const QLabel *>(widget)) {
            QCOMPARE(label->text(), text);
        } else if (const auto *box = qobject_cast<const QGroupBox *>(widget)) {
            QCOMPARE(box->title(), text);
        } else if (const auto *list = qobject_cast<const QComboBox *>(widget)) {
            QCOMPARE(list->currentText(), text);
        } else if (const auto *button = qobject_cast<const QAbstractButton *>(widget)) {
            QCOMPARE(button->text(), text);
        } else if (const auto *field = qobject_cast<const QLineEdit *>(widget)) {
            QCOMPARE(field->text(), text);
        }
    }

    void membersAreTheNamedControls()
    {
        const auto form = ShownForm();
        const std::vector<std::pair<const char *, QWidget *>> members = {
            {"Panel1", form->Panel1}, {"Image1", form->Image1},       {"Panel2", form->Panel2},
            {"Edit1", form->Edit1},   {"Panel3", form->Panel3},       {"Disp", form->Disp},
            {"Label3", form->Label3}, {"GroupBox1", form->GroupBox1}, {"Label4", form->Label4},
            {"CB01", form->CB01},     {"Label5", form->Label5},       {"CHB1", form->CHB1},
            {"Label6", form->Label6}, {"Edit2", form->Edit2},         {"Label7", form->Label7},
            {"Edit3", form->Edit3},   {"CB02", form->CB02},           {"GroupBox2", form->GroupBox2},
            {"Note", form->Note},
        };
        for (const auto &[name, member] : members) {
            QCOMPARE(form->findChild<QWidget *>(name), member);
        }
    }

    void japaneseFacesFallBackToIpaGothic()
    {
        const auto form = ShownForm();
        QCOMPARE(QFontInfo(form->Note->font()).family(), QStringLiteral("IPAPGothic"));
        QCOMPARE(QFontInfo(form->Label3->font()).family(), QStringLiteral("IPAGothic"));
        QCOMPARE(QFontInfo(form->Label3->font()).pixelSize(), 13);
    }

    void tabOrder()
    {
        const auto form = ShownForm();
        const QList<QWidget *> expected = {form->Edit1, form->CB01, form->CHB1, form->Edit2,
                                           form->Edit3, form->CB02, form->Disp};
        QList<QWidget *> chain;
        QWidget *widget = form->Edit1;
        do {
            if (widget->focusPolicy() & Qt::TabFocus) {
                chain << widget;
            }
            widget = widget->nextInFocusChain();
        } while (widget != form->Edit1);
        QCOMPARE(chain, expected);
    }

    void laterShowingsKeepTheUsersChoices()
    {
        const auto form = ShownForm();
        PickSymbology(*form, Index(Symbology::Nw7));
        form->CB02->setCurrentIndex(3);
        form->Edit2->setText(QStringLiteral("B"));
        form->hide();
        form->show();
        QCOMPARE(form->Tag, 1);
        QCOMPARE(form->CB01->currentIndex(), Index(Symbology::Nw7));
        QCOMPARE(form->CB02->currentIndex(), 3);
        QCOMPARE(form->Edit2->text(), QStringLiteral("B"));
        QCOMPARE(form->Note->text(), MEMOS[Index(Symbology::Nw7)]);
    }

    void presets_data()
    {
        QTest::addColumn<int>("symbology");
        QTest::addColumn<bool>("checkDigit");
        QTest::addColumn<QString>("start");
        QTest::addColumn<bool>("startEnabled");
        QTest::addColumn<QString>("stop");
        QTest::addColumn<bool>("stopEnabled");

        QTest::newRow("EAN/JAN") << Index(Symbology::Jan) << false << "" << false << "" << false;
        QTest::newRow("Code 39") << Index(Symbology::Code39) << true << "*" << false << "*" << false;
        QTest::newRow("Code 128") << Index(Symbology::Code128) << false << "A" << true << "" << false;
        QTest::newRow("NW-7") << Index(Symbology::Nw7) << true << "A" << true << "A" << true;
        QTest::newRow("ITF") << Index(Symbology::Itf) << true << "" << false << "" << false;
        QTest::newRow("customer barcode") << Index(Symbology::Customer) << false << "" << false << "" << false;
    }

    // Whatever the user left in the three option controls is replaced, and the picture is not touched.
    void presets()
    {
        QFETCH(int, symbology);
        QFETCH(bool, checkDigit);
        QFETCH(QString, start);
        QFETCH(bool, startEnabled);
        QFETCH(QString, stop);
        QFETCH(bool, stopEnabled);

        const auto form = ShownForm();
        DrawSomething(*form);
        const QImage before = form->Image1->Bitmap();
        form->CHB1->setEnabled(!checkDigit);
        form->CHB1->setChecked(!checkDigit);
        form->Edit2->setEnabled(!startEnabled);
        form->Edit2->setText(QStringLiteral("Z"));
        form->Edit3->setEnabled(!stopEnabled);
        form->Edit3->setText(QStringLiteral("Z"));

        PickSymbology(*form, symbology);

        QCOMPARE(form->CHB1->isEnabled(), checkDigit);
        QCOMPARE(form->CHB1->isChecked(), checkDigit);
        QCOMPARE(form->Edit2->text(), start);
        QCOMPARE(form->Edit2->isEnabled(), startEnabled);
        QCOMPARE(form->Edit3->text(), stop);
        QCOMPARE(form->Edit3->isEnabled(), stopEnabled);
        QCOMPARE(form->Note->text(), MEMOS[symbology]);
        QCOMPARE(Difference(form->Image1->Bitmap(), before), QString());
        QVERIFY(reports_.isEmpty());
    }

    void indexSetFromCodeRunsNoHandler()
    {
        const auto form = ShownForm();
        PickSymbology(*form, Index(Symbology::Code39));
        form->CB01->setCurrentIndex(Index(Symbology::Code128));
        QCOMPARE(form->Edit2->text(), QStringLiteral("*"));
        QCOMPARE(form->Note->text(), MEMOS[Index(Symbology::Code39)]);
    }

    void noSelectionChangesNothing()
    {
        const auto form = ShownForm();
        PickSymbology(*form, Index(Symbology::Nw7));
        form->Edit2->setText(QStringLiteral("C"));
        form->CB01->setCurrentIndex(-1);
        form->CB01Change(form->CB01);
        QCOMPARE(form->Edit2->text(), QStringLiteral("C"));
        QVERIFY(form->CHB1->isChecked());
        QCOMPARE(form->Note->text(), MEMOS[Index(Symbology::Nw7)]);
    }

    void linearColumns_data()
    {
        QTest::addColumn<int>("symbology");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("magnification");
        QTest::addColumn<QByteArray>("elements");
        QTest::addColumn<int>("lastBlack");

        const int jan = Index(Symbology::Jan);
        const QByteArray ean13 = QByteArray::fromStdString(support::EAN13_490123456789);
        const QByteArray ean8 = QByteArray::fromStdString(support::EAN8_4901234);
        const QByteArray code39 = QByteArray::fromStdString(
            support::CODE39_STAR + support::Repeat(support::CODE39_0, 10) + support::CODE39_STAR);

        // EAN-13's 95 modules cover columns 30 to 124 at x1 and 30 to 409 at x4; its trailing space paints nothing.
        QTest::newRow("EAN-13 x1") << jan << "490123456789" << 1 << ean13 << 124;
        QTest::newRow("EAN-13 x2, typed check digit replaced")
            << jan << "4901234567890" << 2 << ean13 << 30 + 2 * 95 - 1;
        QTest::newRow("EAN-13 x3") << jan << "490123456789" << 3 << ean13 << 30 + 3 * 95 - 1;
        QTest::newRow("EAN-13 x4") << jan << "490123456789" << 4 << ean13 << 409;
        QTest::newRow("EAN-8 x2") << jan << "4901234" << 2 << ean8 << 30 + 2 * 67 - 1;
        // Twelve Code 39 characters of 13 modules at x4 reach column 653: the picture keeps columns up to 546,
        // where the ninth "0" ends in its last narrow bar (542 to 545) and the gap after it (546 on).
        QTest::newRow("Code 39 wider than the picture")
            << Index(Symbology::Code39) << "0000000000" << 4 << code39 << PICTURE_WIDTH - 2;
    }

    void linearColumns()
    {
        QFETCH(int, symbology);
        QFETCH(QString, text);
        QFETCH(int, magnification);
        QFETCH(QByteArray, elements);
        QFETCH(int, lastBlack);

        const auto form = ShownForm();
        if (symbology != Index(Symbology::Jan)) {
            PickSymbology(*form, symbology);
        }
        form->CHB1->setChecked(false);
        form->CB02->setCurrentIndex(magnification - 1);
        TypeData(*form, text);
        PressDisp(*form);

        const QImage &picture = form->Image1->Bitmap();
        QCOMPARE(Difference(picture, support::LinearPicture(elements, magnification)), QString());
        QCOMPARE(picture.pixel(PICTURE_MARGIN - 1, 0), WHITE);
        QCOMPARE(picture.pixel(PICTURE_MARGIN, 0), BLACK);
        QCOMPARE(picture.pixel(lastBlack, PICTURE_HEIGHT - 1), BLACK);
        if (lastBlack + 1 < PICTURE_WIDTH) {
            QCOMPARE(picture.pixel(lastBlack + 1, 0), WHITE);
        }
        QVERIFY(reports_.isEmpty());
    }

    void moduleLine_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("column");

        QTest::newRow("first symbol column") << 0 << 30;
        QTest::newRow("last picture column") << 516 << 546;
        QTest::newRow("right of the picture") << 517 << -1;
        QTest::newRow("left of the picture") << -31 << -1;
        QTest::newRow("far right") << INT_MAX << -1;
        QTest::newRow("far left") << INT_MIN << -1;
    }

    // One column, all 99 rows, nothing else; off-picture columns are clipped without error.
    void moduleLine()
    {
        QFETCH(int, x);
        QFETCH(int, column);

        const auto form = ShownForm();
        form->DrawModuleLine(x);
        QImage expected = WhitePicture();
        for (int y = 0; column >= 0 && y < PICTURE_HEIGHT; ++y) {
            expected.setPixel(column, y, BLACK);
        }
        QCOMPARE(Difference(form->Image1->Bitmap(), expected), QString());
    }

    void customerBars_data()
    {
        QTest::addColumn<QByteArray>("elements");
        QTest::addColumn<int>("magnification");
        QTest::addColumn<QRect>("black");

        QTest::newRow("07 x1: long bar at column 0, rows 0-5") << QByteArray("07") << 1 << QRect(0, 0, 1, 6);
        QTest::newRow("70 x1: position 0 never shows") << QByteArray("70") << 1 << QRect();
        QTest::newRow("03 x2: columns 0-1, rows 4-11") << QByteArray("03") << 2 << QRect(0, 4, 2, 8);
        QTest::newRow("06 x3: columns 0-2, rows 0-11") << QByteArray("06") << 3 << QRect(0, 0, 3, 12);
        QTest::newRow("02 x4: columns 0-3, rows 8-15") << QByteArray("02") << 4 << QRect(0, 8, 4, 8);
        QTest::newRow("007 x2: columns 2-3, rows 0-11") << QByteArray("007") << 2 << QRect(2, 0, 2, 12);
        QTest::newRow("08 x1: bit 8 is no third") << QByteArray("08") << 1 << QRect();
        QTest::newRow("09 x1: only the bottom third of 9") << QByteArray("09") << 1 << QRect(0, 4, 1, 2);
        QTest::newRow("07 x0: no magnification") << QByteArray("07") << 0 << QRect();
    }

    // Position i of the four-state drawing at columns (i - 1)·m to i·m - 1, hanging from the top edge.
    void customerBars()
    {
        QFETCH(QByteArray, elements);
        QFETCH(int, magnification);
        QFETCH(QRect, black);

        const auto form = ShownForm();
        for (int i = 0; i < elements.size(); ++i) {
            form->DrawCustomerBar(i, magnification, elements[i] - '0');
        }
        QImage expected = WhitePicture();
        for (int x = black.left(); black.isValid() && x <= black.right(); ++x) {
            for (int y = black.top(); y <= black.bottom(); ++y) {
                expected.setPixel(x, y, BLACK);
            }
        }
        QCOMPARE(Difference(form->Image1->Bitmap(), expected), QString());
    }

    void customerPicture_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("magnification");
        QTest::addColumn<QByteArray>("elements");

        // Start, the data characters, the check character, stop.
        const QByteArray postalCode = QByteArray::fromStdString(support::CUSTOMER_1234567);
        const std::string digits1To0 = support::CUSTOMER_DIGITS_1_TO_7 + support::CUSTOMER_DIGITS_8_TO_0;
        QTest::newRow("1234567 padded, x1") << "1234567" << 1 << postalCode;
        QTest::newRow("1234567 padded, x2") << "1234567" << 2 << postalCode;
        // At x4 the 138 positions reach column 547, one past the edge.
        QTest::newRow("empty, x4") << "" << 4 << QByteArray::fromStdString(support::CUSTOMER_EMPTY);
        // 25 bytes go whole; the encoder reads 20 digits: sum 90, check value 5.
        QTest::newRow("25 bytes, x1") << "12345678901234567890ABCDE" << 1
                                      << QByteArray::fromStdString(support::CUSTOMER_START +
                                                                   support::Repeat(digits1To0, 2) + "702070" +
                                                                   support::CUSTOMER_STOP);
    }

    void customerPicture()
    {
        QFETCH(QString, text);
        QFETCH(int, magnification);
        QFETCH(QByteArray, elements);

        const auto form = ShownForm();
        PickSymbology(*form, Index(Symbology::Customer));
        form->CB02->setCurrentIndex(magnification - 1);
        TypeData(*form, text);
        PressDisp(*form);
        QCOMPARE(Difference(form->Image1->Bitmap(), support::FourStatePicture(elements, magnification)), QString());
        QVERIFY(reports_.isEmpty());
    }

    // The error leaves the picture white and the window usable: the next press draws normally.
    void conversionErrorIsReported()
    {
        const auto form = ShownForm();
        DrawSomething(*form);
        TypeData(*form, QStringLiteral("49012345678A"));
        PressDisp(*form);
        QCOMPARE(reports_, QStringList{QStringLiteral("'A' は整数ではありません.")});
        QCOMPARE(Difference(form->Image1->Bitmap(), WhitePicture()), QString());

        TypeData(*form, QStringLiteral("490123456789"));
        PressDisp(*form);
        QCOMPARE(reports_.size(), 1);
        QCOMPARE(Difference(form->Image1->Bitmap(), support::LinearPicture(support::EAN13_490123456789, 2)), QString());
    }

    void drawsNothing_data()
    {
        QTest::addColumn<int>("symbology");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("magnification");

        QTest::newRow("Code 128 refuses double-byte characters") << Index(Symbology::Code128) << "日本"
                                                                 << "A" << 2;
        QTest::newRow("Code 128 with Edit2 empty gets code 0") << Index(Symbology::Code128) << "AB"
                                                               << "" << 2;
        QTest::newRow("Code 128 with start letter a") << Index(Symbology::Code128) << "AB"
                                                      << "a" << 2;
        QTest::newRow("no symbology selected") << -1 << "490123456789"
                                               << "" << 2;
        QTest::newRow("no magnification selected") << Index(Symbology::Jan) << "490123456789"
                                                   << "" << 0;
        QTest::newRow("no magnification, customer barcode") << Index(Symbology::Customer) << "1234567"
                                                            << "" << 0;
    }

    // Each request clears a symbol drawn before it, reports nothing and draws nothing.
    void drawsNothing()
    {
        QFETCH(int, symbology);
        QFETCH(QString, text);
        QFETCH(QString, start);
        QFETCH(int, magnification);

        const auto form = ShownForm();
        DrawSomething(*form);
        if (symbology >= 0) {
            PickSymbology(*form, symbology);
        } else {
            form->CB01->setCurrentIndex(-1);
        }
        form->Edit2->setEnabled(true);
        form->Edit2->setText(start);
        form->CB02->setCurrentIndex(magnification - 1);
        TypeData(*form, text);
        PressDisp(*form);
        QCOMPARE(Difference(form->Image1->Bitmap(), WhitePicture()), QString());
        QVERIFY(reports_.isEmpty());
    }

    void characterWithoutShiftJisForm_data()
    {
        QTest::addColumn<int>("symbology");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("report");

        QTest::newRow("EAN/JAN") << Index(Symbology::Jan) << QStringLiteral("12😀")
                                 << QStringLiteral("'😀' は Shift_JIS で表せない文字です.");
        QTest::newRow("customer barcode") << Index(Symbology::Customer) << QStringLiteral("123€")
                                          << QStringLiteral("'€' は Shift_JIS で表せない文字です.");
    }

    void characterWithoutShiftJisForm()
    {
        QFETCH(int, symbology);
        QFETCH(QString, text);
        QFETCH(QString, report);

        const auto form = ShownForm();
        DrawSomething(*form);
        PickSymbology(*form, symbology);
        TypeData(*form, text);
        PressDisp(*form);
        QCOMPARE(reports_, QStringList{report});
        QCOMPARE(Difference(form->Image1->Bitmap(), WhitePicture()), QString());
    }

private:
    // Right-clicks the picture and reads its context menu: every item's text, " (disabled)" after a disabled one.
    // Picks the item named pick when it is enabled, and otherwise closes the menu.
    static QStringList UsePictureMenu(TForm1 &form, const QString &pick)
    {
        QStringList items;
        bool looked = false;
        QTimer::singleShot(0, &form, [&] {
            looked = true;
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (menu == nullptr) {
                return;
            }
            QAction *chosen = nullptr;
            for (QAction *action : menu->actions()) {
                items << action->text() + (action->isEnabled() ? QString() : QStringLiteral(" (disabled)"));
                if (action->text() == pick && action->isEnabled()) {
                    chosen = action;
                }
            }
            if (chosen != nullptr) {
                menu->setActiveAction(chosen);
                QTest::keyClick(menu, Qt::Key_Return);
            } else {
                menu->close();
            }
        });
        // Through the window's platform window, as the system delivers a click: Qt makes the context menu event.
        QTest::mouseClick(form.windowHandle(), Qt::RightButton, Qt::NoModifier,
                          form.Image1->mapTo(&form, QPoint(100, 50)));
        if (!QTest::qWaitFor([&] { return looked; })) {
            qWarning("the picture's menu was never looked at");
        }
        return items;
    }

    static bool ExportEnabled(const TForm1 &form)
    {
        if (form.CopyAction->isEnabled() != form.SaveAction->isEnabled()) {
            qWarning("copy and save disagree");
        }
        return form.CopyAction->isEnabled();
    }

private slots:
    void exportIsDisabledBeforeAnySymbol()
    {
        const auto form = ShownForm();
        QCOMPARE(UsePictureMenu(*form, COPY_ITEM),
                 QStringList({COPY_ITEM + QStringLiteral(" (disabled)"), SAVE_ITEM + QStringLiteral(" (disabled)")}));
        QVERIFY(!ExportEnabled(*form));
        // Ctrl+S in the active window does nothing either: no dialog opens.
        const SaveDialogAnswer answer({}, {});
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        QTest::keyClick(form.get(), Qt::Key_S, Qt::ControlModifier);
        QTest::qWait(50);
        QVERIFY(!answer.Seen());
    }

    void exportFollowsTheLastPress_data()
    {
        QTest::addColumn<int>("symbology");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("magnification");
        QTest::addColumn<bool>("enabled");

        QTest::newRow("EAN-13 drawn") << Index(Symbology::Jan) << "490123456789" << 2 << true;
        QTest::newRow("customer barcode drawn") << Index(Symbology::Customer) << "1234567" << 1 << true;
        QTest::newRow("digit error leaves the picture white") << Index(Symbology::Jan) << "49012345678A" << 2 << false;
        QTest::newRow("Code 128 refusal") << Index(Symbology::Code128) << "日本" << 2 << false;
        QTest::newRow("character without a Shift_JIS form") << Index(Symbology::Customer) << "123€" << 2 << false;
        QTest::newRow("no magnification selected") << Index(Symbology::Jan) << "490123456789" << 0 << false;
        QTest::newRow("no symbology selected") << -1 << "490123456789" << 2 << false;
    }

    // Enabled exactly while the picture shows a symbol that Disp drew; a press that leaves it white disables both.
    void exportFollowsTheLastPress()
    {
        QFETCH(int, symbology);
        QFETCH(QString, text);
        QFETCH(int, magnification);
        QFETCH(bool, enabled);

        const auto form = ShownForm();
        DrawSomething(*form);
        QVERIFY(ExportEnabled(*form));
        if (symbology >= 0) {
            PickSymbology(*form, symbology);
        } else {
            form->CB01->setCurrentIndex(-1);
        }
        form->CB02->setCurrentIndex(magnification - 1);
        TypeData(*form, text);
        PressDisp(*form);
        QCOMPARE(ExportEnabled(*form), enabled);
        const QString mark = enabled ? QString() : QStringLiteral(" (disabled)");
        QCOMPARE(UsePictureMenu(*form, QString()), QStringList({COPY_ITEM + mark, SAVE_ITEM + mark}));
    }

    // A 30-character Code 128 at x4 runs past the 547-pixel picture; the copy is the whole symbol all the same, with
    // quiet zones of 10 modules and its text under the bars.
    void menuCopiesTheWholeSymbol()
    {
        const auto form = ShownForm();
        PickSymbology(*form, Index(Symbology::Code128));
        form->CB02->setCurrentIndex(3);
        const QString data(30, QLatin1Char('A'));
        TypeData(*form, data);
        PressDisp(*form);
        QGuiApplication::clipboard()->clear();
        QCOMPARE(UsePictureMenu(*form, COPY_ITEM), QStringList({COPY_ITEM, SAVE_ITEM}));
        const QMimeData *copied = QGuiApplication::clipboard()->mimeData();
        QVERIFY(copied != nullptr && copied->hasImage());
        const QImage symbol = QGuiApplication::clipboard()->image();
        // Start, 30 characters and the check character of 11 modules, the stop of 13, 10 quiet modules each side.
        QCOMPARE(symbol.width(), (10 + 11 + 30 * 11 + 11 + 13 + 10) * 4);
        QVERIFY(!IsDark(symbol, 39, 0));
        QVERIFY(IsDark(symbol, 40, 0));
        QVERIFY(InkBelowTheBars(symbol, 40));
#if BARCODE_PEER_READER
        QCOMPARE(QString::fromStdString(peer::ReadSummary(symbol)), QStringLiteral("Code128 ") + data);
#endif
        QVERIFY(reports_.isEmpty());
    }

    // Enter and the keypad's Enter press the focused button, as Space does.
    void dispAnswersEnter_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Return") << static_cast<int>(Qt::Key_Return);
        QTest::newRow("Enter") << static_cast<int>(Qt::Key_Enter);
        QTest::newRow("Space") << static_cast<int>(Qt::Key_Space);
    }

    void dispAnswersEnter()
    {
        QFETCH(int, key);
        const auto form = ShownForm();
        TypeData(*form, QStringLiteral("490123456789"));
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        form->Disp->setFocus();
        QTest::keyClick(form->Disp, static_cast<Qt::Key>(key));
        QTRY_VERIFY(Difference(form->Image1->Bitmap(), WhitePicture()) != QString());
        QVERIFY(ExportEnabled(*form));
    }

    // Copying the picture has no shortcut of its own, so Ctrl+C in a field copies its selected text as always.
    void ctrlCStillCopiesSelectedText()
    {
        const auto form = ShownForm();
        DrawSomething(*form);
        QGuiApplication::clipboard()->clear();
        form->Edit1->setFocus();
        form->Edit1->setSelection(0, 4);
        QTest::keyClick(form->Edit1, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("4901"));
        QVERIFY(!QGuiApplication::clipboard()->mimeData()->hasImage());
    }

    void saveSymbolAs_data()
    {
        QTest::addColumn<bool>("byShortcut");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("written");

        QTest::newRow("PNG from the menu, extension added") << false << PNG_FILTER << "symbol"
                                                            << "symbol.png";
        QTest::newRow("PNG by Ctrl+S") << true << PNG_FILTER << "symbol.png"
                                       << "symbol.png";
        QTest::newRow("SVG from the menu") << false << SVG_FILTER << "symbol.svg"
                                           << "symbol.svg";
        QTest::newRow("SVG, extension added") << true << SVG_FILTER << "symbol"
                                              << "symbol.svg";
        QTest::newRow("PDF, extension added") << false << PDF_FILTER << "symbol"
                                              << "symbol.pdf";
    }

    // The whole EAN-13 at the picture's x2 with its quiet zones of 11 and 7 modules: 226 pixels, and 19.13 mm at
    // 300 dpi. PNG carries the digits under the bars; SVG and PDF are vectors sized in millimetres.
    void saveSymbolAs()
    {
        QFETCH(bool, byShortcut);
        QFETCH(QString, filter);
        QFETCH(QString, name);
        QFETCH(QString, written);

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const auto form = ShownForm();
        DrawSomething(*form);
        const SaveDialogAnswer answer(dir.filePath(name), filter);
        if (byShortcut) {
            form->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(form.get()));
            QTest::keyClick(form.get(), Qt::Key_S, Qt::ControlModifier);
        } else {
            QCOMPARE(UsePictureMenu(*form, SAVE_ITEM), QStringList({COPY_ITEM, SAVE_ITEM}));
        }
        QTRY_VERIFY(answer.Seen());
        QCOMPARE(answer.Filters(), QStringList({PNG_FILTER, SVG_FILTER, PDF_FILTER}));
        QVERIFY(reports_.isEmpty());
        QVERIFY2(QFile::exists(dir.filePath(written)), qPrintable(dir.filePath(written)));
        QFile file(dir.filePath(written));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray contents = file.readAll();
        if (filter == PDF_FILTER) {
            QVERIFY(contents.startsWith("%PDF-"));
            // 19.13 mm is 54.2 points: the page is the whole points that hold it.
            QVERIFY2(contents.contains("/MediaBox [0 0 55 "), contents.left(600).constData());
            return;
        }
        QImage shown;
        if (filter == PNG_FILTER) {
            shown = QImage::fromData(contents, "PNG");
            QVERIFY(InkBelowTheBars(shown, 22));
            QCOMPARE(shown.dotsPerMeterX(), 11811);
        } else {
            shown = support::RasteriseSvg(contents);
            // 226 dots at 300 dpi: 19.1347 mm.
            QVERIFY(contents.contains("width=\"19.1346667mm\""));
            QVERIFY(contents.contains("<rect x=\"22\" y=\"0\" width=\"2\""));
        }
        QCOMPARE(shown.width(), 226);
        QVERIFY(!IsDark(shown, 21, 0));
        QVERIFY(IsDark(shown, 22, 0));
#if BARCODE_PEER_READER
        QCOMPARE(QString::fromStdString(peer::ReadSummary(shown)), QStringLiteral("EAN-13 4901234567894"));
#endif
    }

    void cancelledSaveWritesNothing()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const auto form = ShownForm();
        DrawSomething(*form);
        const SaveDialogAnswer answer({}, {});
        UsePictureMenu(*form, SAVE_ITEM);
        QTRY_VERIFY(answer.Seen());
        QVERIFY(reports_.isEmpty());
        QVERIFY(QDir(dir.path()).isEmpty());
    }

    // A folder that is a file cannot be written by anyone: the error box names the file, and the picture and the
    // actions stay as they were.
    void saveToUnwritableFolderShowsTheError()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QFile blocker(dir.filePath(QStringLiteral("folder")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const QString target = dir.filePath(QStringLiteral("folder/picture.png"));

        const auto form = ShownForm();
        DrawSomething(*form);
        const QImage before = form->Image1->Bitmap();
        const SaveDialogAnswer answer(target, PNG_FILTER);
        UsePictureMenu(*form, SAVE_ITEM);
        QTRY_VERIFY(answer.Seen());
        QTRY_COMPARE(reports_.size(), 1);
        QVERIFY2(reports_.front().startsWith(QStringLiteral("'%1' に保存できません (").arg(target)),
                 qPrintable(reports_.front()));
        QVERIFY(!QFile::exists(target));
        QCOMPARE(Difference(form->Image1->Bitmap(), before), QString());
        QVERIFY(ExportEnabled(*form));
    }
};

QTEST_MAIN(WindowTest)
#include "test_window.moc"
