#pragma once
// Dialog in which the user opens a working session: company and its password,
// fiscal year, user and the user's password. It reports through the session state
// (KeyEmpActiva, KeyUsuActivo, EjerDeTrabajo: empty when no session was chosen).

#include <QDialog>

class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;

namespace velmor {

class frmCamEmpreAdo : public QDialog {
    Q_OBJECT
public:
    explicit frmCamEmpreAdo(QWidget* parent = nullptr);

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void done(int r) override;

private:
    void RellenaComboEmpresas();
    void RellenaComboUsuarios();
    void cmdOK_Click();
    void cmdCancel_Click();

    bool teclaLista(QComboBox* lista, int tecla, int codigo);
    bool teclaEjercicio(int codigo);
    bool teclaClave(QLineEdit* caja, int codigo);
    void focoLista(QComboBox* lista, bool entra);
    void focoEjercicio();
    void eligeEmpresa();
    void eligeUsuario();
    void ponNoIniciada(bool noIniciada);
    void cierraSinSesion();

    QComboBox* cmbEmpresas;
    QLineEdit* txtPaswEmp;
    QLineEdit* txtNdEjer;
    QComboBox* cmbUsuarios;
    QLineEdit* txtPaswUsu;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    QLabel* lblTxEmp;
    QLabel* lblTxUsu;
    QLabel* lblEjAnteActu;
    QLabel* lblNdEjer;

    int m_anchoReposo = 0;       // width of the lists while they have no focus
    bool m_primeraActivacion = true;
    bool m_cierraAlMostrar = false;
    bool m_cerrando = false;
    QString m_ejercicioAlEntrar; // year box text when it got the focus
};

} // namespace velmor
