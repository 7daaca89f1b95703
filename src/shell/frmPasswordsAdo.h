#pragma once
// Confirmation password asked before an operation that cannot be undone. The
// caller gives the stored (salted hash) form of the password and itself; the
// dialog sets the caller's property "ResDeCon": 1 right, -1 cancelled or three
// wrong tries. For a key of the installation (ponClaveInstalacion) the chief user
// also sets it, typed twice, when none is installed, and may change it.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace velmor {

class frmPasswordsAdo : public QDialog {
    Q_OBJECT
public:
    explicit frmPasswordsAdo(QWidget* padre = nullptr);

    QString QuePass;                 // the expected password's hash
    QObject* FormLlamante = nullptr; // receives ResDeCon

    // Asks for that key of the installation instead of QuePass.
    void ponClaveInstalacion(const QString& nombre);
    bool fijando() const { return m_fijando; }


    QLineEdit* txtPasw() const { return m_pasw; }
    QLabel* lblErrPasw1() const { return m_err1; }
    QLabel* lblErrPasw2() const { return m_err2; }
    QPushButton* CmdOK() const { return m_ok; }
    QPushButton* cmdCancel() const { return m_cancel; }
    QLineEdit* txtConfirma() const { return m_confirma; }
    QPushButton* cmdCambia() const { return m_cambia; }

    void done(int r) override;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void acepta();
    void cancela();
    void ponResultado(int r);
    void cambia();
    void fija();
    void error(const QString& texto, const QString& detalle);
    void ponModoFija(bool fijando);

    QLineEdit* m_pasw;
    QLabel* m_err1;
    QLabel* m_err2;
    QPushButton* m_ok;
    QPushButton* m_cancel;
    QLabel* m_lblPasw;
    QLabel* m_lblConfirma;
    QLineEdit* m_confirma;
    QPushButton* m_cambia;
    QString m_claveInstalacion;
    bool m_fijando = false;
    QString m_textoAlEntrar;
    bool m_activado = false;
};

// The program's window for the installation's keys, captioned titulo when given: true
// when confirmed or set.
bool PideClaveConDialogo(const QString& nombre, const QString& titulo);

} // namespace velmor
