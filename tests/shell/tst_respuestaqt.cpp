/*
 * Checks that message boxes and input dialogs built from a plain description of title, text and
 * style carry the right icon, buttons and texts, and that the user's action comes back as the
 * matching vb answer value. The usual path is to build the box, open it without blocking, wait
 * until it is exposed, send a key or a click, and read the answer from the same box. Some tests
 * stop after building, because icon, title and button count can be read from a box that was never
 * shown. The last test covers which window a new box takes as its parent.
 */
#include "core/Mensajes.h"
#include "shell/RespuestaQt.h"

#include <QApplication>
#include <QDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

using namespace velmor;

class TstRespuestaQt : public QObject {
    Q_OBJECT
private slots:
    void enterRespondeNo();
    void enterEnElPrimero_data();
    void enterEnElPrimero();
    void avisoSoloAceptar();
    void iconoDelEstilo_data();
    void iconoDelEstilo();
    void entradaConPropuesta();
    void aceptarCancelar_data();
    void aceptarCancelar();
    void delanteDeLaVentanaModal();
    void cancelarReintentarContinuar();
};

// Cancel, Try Again and Continue: each answers its own value; Escape is Cancel.
void TstRespuestaQt::cancelarReintentarContinuar()
{
    const Caja c { QStringLiteral("T"), QStringLiteral("x"), int(vbCancelTryContinue + vbQuestion) };
    const QStringList textos { QStringLiteral("Cancelar"), QStringLiteral("&Reintentar"), QStringLiteral("C&ontinuar") };
    const QList<int> respuestas { int(vbCancel), int(vbTryAgain), int(vbContinue) };
    for (int i = 0; i < 3; ++i) {
        // construyeCaja hands over a raw pointer that the test owns. Each round needs a fresh box,
        // since a click ends the previous one.
        std::unique_ptr<QMessageBox> box(RespuestaQt::construyeCaja(c));
        QCOMPARE(box->icon(), QMessageBox::Question);
        QCOMPARE(box->buttons().size(), 3);
        QPushButton* boton = nullptr;
        // The button is looked up by its text, because the order of buttons() need not be that of
        // textos. The comparison includes the ampersand, so the access keys R and O are checked as
        // well.
        for (QAbstractButton* b : box->buttons())
            if (b->text() == textos.at(i))
                boton = qobject_cast<QPushButton*>(b);
        QVERIFY(boton);
        // open() returns at once, unlike exec(), so the test can go on to send the click itself.
        box->open();
        QVERIFY(QTest::qWaitForWindowExposed(box.get()));
        QTest::mouseClick(boton, Qt::LeftButton);
        QCOMPARE(RespuestaQt::respuesta(*box), respuestas.at(i));
    }
    std::unique_ptr<QMessageBox> box(RespuestaQt::construyeCaja(c));
    box->open();
    QVERIFY(QTest::qWaitForWindowExposed(box.get()));
    QTest::keyClick(box.get(), Qt::Key_Escape);
    QCOMPARE(RespuestaQt::respuesta(*box), int(vbCancel));
}

// Enter answers the default button; the letters S and N answer Yes and No.
void TstRespuestaQt::enterRespondeNo()
{
    // The checks below pin what style 292 must give: a question icon, two buttons, and Enter
    // answering No.
    Caja c{QStringLiteral("T"), SaltosDeLinea(6) + "¿Seguro?" + SaltosDeLinea(5), 292};
    std::unique_ptr<QMessageBox> box(RespuestaQt::construyeCaja(c));
    QCOMPARE(box->icon(), QMessageBox::Question);
    QCOMPARE(box->buttons().size(), 2);
    box->open();
    QVERIFY(QTest::qWaitForWindowExposed(box.get()));
    QTest::keyClick(box.get(), Qt::Key_Return);
    QCOMPARE(RespuestaQt::respuesta(*box), int(vbNo));
    // The letter of "Sí" answers Yes where the focus is, on "No".
    std::unique_ptr<QMessageBox> si(RespuestaQt::construyeCaja(c));
    si->open();
    QVERIFY(QTest::qWaitForWindowExposed(si.get()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S);
    // The letter may press the button through the event loop, so the test waits for the box to
    // close before it reads the answer.
    QTRY_VERIFY(!si->isVisible());
    QCOMPARE(RespuestaQt::respuesta(*si), int(vbYes));
    // And N answers No where Yes is the default.
    std::unique_ptr<QMessageBox> no(RespuestaQt::construyeCaja(Caja { QStringLiteral("T"), QStringLiteral("x"), vbYesNo + vbQuestion }));
    // Here Enter would answer Yes, so vbNo can only come from the letter.
    no->open();
    QVERIFY(QTest::qWaitForWindowExposed(no.get()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_N);
    QTRY_VERIFY(!no->isVisible());
    QCOMPARE(RespuestaQt::respuesta(*no), int(vbNo));
}

void TstRespuestaQt::enterEnElPrimero_data()
{
    // QFETCH finds a column by its name and type, so both must match in the data function and in
    // the test.
    QTest::addColumn<int>("estilo");
    QTest::addColumn<int>("botones");
    QTest::newRow("Yes/No, question") << int(vbYesNo + vbQuestion) << 2;
    QTest::newRow("Yes/No/Cancel, information") << int(vbYesNoCancel + vbInformation) << 3;
}

// Without a second-button default, Enter answers Yes and Escape Cancel (No without it).
void TstRespuestaQt::enterEnElPrimero()
{
    QFETCH(int, estilo);
    QFETCH(int, botones);
    // Each row runs both keys, each on its own box. With three buttons Escape must give vbCancel;
    // with two there is no Cancel and it must give vbNo.
    for (const auto& [tecla, esperada] : { std::pair { Qt::Key_Return, int(vbYes) },
             std::pair { Qt::Key_Escape, botones == 3 ? int(vbCancel) : int(vbNo) } }) {
        std::unique_ptr<QMessageBox> box(RespuestaQt::construyeCaja(Caja { QStringLiteral("T"), QStringLiteral("x"), estilo }));
        QCOMPARE(box->buttons().size(), botones);
        box->open();
        QVERIFY(QTest::qWaitForWindowExposed(box.get()));
        QTest::keyClick(box.get(), tecla);
        QCOMPARE(RespuestaQt::respuesta(*box), esperada);
    }
}

void TstRespuestaQt::avisoSoloAceptar()
{
    Caja c{QStringLiteral("T"), QStringLiteral("x"), 48};
    std::unique_ptr<QMessageBox> box(RespuestaQt::construyeCaja(c));
    QCOMPARE(box->icon(), QMessageBox::Warning);
    QCOMPARE(box->buttons().size(), 1);
    QCOMPARE(box->windowTitle(), QStringLiteral("T"));
}

void TstRespuestaQt::iconoDelEstilo_data()
{
    QTest::addColumn<int>("estilo");
    // The icon travels as an int, so the column needs no metatype for the enum; the test casts the
    // box's icon in the same way.
    QTest::addColumn<int>("icono");
    QTest::newRow("OK alone, no icon") << int(vbOKOnly) << int(QMessageBox::NoIcon);
    QTest::newRow("critical") << int(vbCritical) << int(QMessageBox::Critical);
    QTest::newRow("question") << int(vbYesNo + vbQuestion) << int(QMessageBox::Question);
    QTest::newRow("warning") << int(vbExclamation) << int(QMessageBox::Warning);
    QTest::newRow("information") << int(vbInformation) << int(QMessageBox::Information);
    QTest::newRow("Yes/No without icon") << int(vbYesNo) << int(QMessageBox::NoIcon);
}

void TstRespuestaQt::iconoDelEstilo()
{
    QFETCH(int, estilo);
    QFETCH(int, icono);
    std::unique_ptr<QMessageBox> box(RespuestaQt::construyeCaja(Caja{QStringLiteral("T"), QStringLiteral("x"), estilo}));
    QCOMPARE(int(box->icon()), icono);
}

void TstRespuestaQt::entradaConPropuesta()
{
    // The two line breaks asked for here must reach the label as exactly two newline characters,
    // which leaves one blank line between the texts.
    Entrada en{QStringLiteral("T"), QStringLiteral("Línea 1") + SaltosDeLinea(2) + "Línea 2", QStringLiteral("C:\\A.XLS")};
    std::unique_ptr<QInputDialog> dlg(RespuestaQt::construyeEntrada(en));
    QCOMPARE(dlg->windowTitle(), QStringLiteral("T"));
    QCOMPARE(dlg->labelText(), QStringLiteral("Línea 1\n\nLínea 2"));
    QCOMPARE(dlg->textValue(), QStringLiteral("C:\\A.XLS"));
    QCOMPARE(dlg->okButtonText(), QStringLiteral("Aceptar"));
    QCOMPARE(dlg->cancelButtonText(), QStringLiteral("Cancelar"));
}

void TstRespuestaQt::aceptarCancelar_data()
{
    QTest::addColumn<int>("tecla");
    QTest::addColumn<int>("respuesta");
    QTest::newRow("enter accepts") << int(Qt::Key_Return) << int(vbOK);
    QTest::newRow("escape cancels") << int(Qt::Key_Escape) << int(vbCancel);
}

void TstRespuestaQt::aceptarCancelar()
{
    QFETCH(int, tecla);
    QFETCH(int, respuesta);
    Caja c{QStringLiteral("T"), QStringLiteral("x"), vbOKCancel + vbExclamation};
    std::unique_ptr<QMessageBox> box(RespuestaQt::construyeCaja(c));
    QCOMPARE(box->buttons().size(), 2);
    box->open();
    QVERIFY(QTest::qWaitForWindowExposed(box.get()));
    // The column holds the key as an int, and keyClick needs it turned back into a Qt::Key.
    QTest::keyClick(box.get(), Qt::Key(tecla));
    QCOMPARE(RespuestaQt::respuesta(*box), respuesta);
}

// A window busy with a modal task (the mail window sending) holds its boxes in front
// of it even when the system has made another window the active one.
void TstRespuestaQt::delanteDeLaVentanaModal()
{
    QWidget principal;
    principal.setWindowTitle("principal");
    principal.show();
    principal.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&principal));
    QDialog correo(&principal);
    // Window modality blocks only the dialog's parent chain, so the unrelated window further down
    // can still become active.
    correo.setWindowModality(Qt::WindowModal);
    correo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&correo));
    // This is the precondition of the test: Qt must report the dialog as the modal widget before
    // another window takes the activation.
    QCOMPARE(QApplication::activeModalWidget(), &correo);
    // Another window of the desktop becomes the active one meanwhile.
    QWidget otra;
    otra.show();
    otra.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&otra));
    // No parent is passed, so the box has to choose the modal dialog over the active window. Being
    // declared after correo, it is destroyed first; otherwise its parent would delete it and the
    // pointer would delete it again.
    std::unique_ptr<QMessageBox> box(RespuestaQt::construyeCaja(Caja{"T", "El envío falló", vbOKOnly}));
    QCOMPARE(box->parentWidget(), &correo);
    // The fourth value of Entrada, set to true here, must make the field hide what is typed.
    std::unique_ptr<QInputDialog> clave(RespuestaQt::construyeEntrada(Entrada{"T", "Contraseña", {}, true}));
    QCOMPARE(clave->parentWidget(), &correo);
    QCOMPARE(clave->textEchoMode(), QLineEdit::Password);
    // A box given its window keeps it.
    std::unique_ptr<QMessageBox> suya(RespuestaQt::construyeCaja(Caja{"T", "x", vbOKOnly}, &principal));
    QCOMPARE(suya->parentWidget(), &principal);
}

QTEST_MAIN(TstRespuestaQt)
#include "tst_respuestaqt.moc"
