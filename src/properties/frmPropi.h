#pragma once
// Maintenance of the owners of a property: one owner at a time, with its three
// address blocks, bank data, who pays each kind of settlement, where its receipts
// go, amounts, premises and notes. The owner's parts are shown, not edited.

#include "properties/ControlesPropi.h"
#include "properties/FunPropi.h"
#include "shell/Enlaces.h"

#include <QDialog>
#include <QHash>

class QCheckBox;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace velmor {

class frmPropi : public QDialog {
    Q_OBJECT
public:
    explicit frmPropi(QWidget* parent = nullptr);

    // The search dialog: answers the Recno of the chosen row, 0 when none. By default
    // the one the program installs (nothing chosen when there is none).
    Buscador buscador = LanzaBuscaRecno;

    // Code frame.
    QGroupBox* frameCodigo = nullptr;
    QLineEdit* txtCdFin = nullptr;
    QLineEdit* txtCdPro = nullptr;
    QLabel* lblTxCt[3] = {}; // 1 property account, 2 owner account

    QPushButton* cmdSalir = nullptr;
    QPushButton* cmdBusca = nullptr;
    QPushButton* cmdMnuMntos = nullptr;
    QPushButton* cmdMod = nullptr;
    QPushButton* cmdNew = nullptr;
    QPushButton* cmdAnula = nullptr;
    QPushButton* cmdGraba = nullptr;
    QPushButton* cmdUndo = nullptr;

    QTabWidget* sstDatos = nullptr;

    // Address blocks, index 1 to 3.
    QGroupBox* frameDireccion[4] = {};
    QLineEdit* txtCdPais[4] = {};
    QLabel* lblTxPais[4] = {};
    QLineEdit* txtNif[4] = {};
    QLineEdit* txtTxNif[4] = {};
    QLineEdit* txtDirec[4] = {};
    QLineEdit* txtCdProvi[4] = {};
    QLineEdit* txtTxProvi[4] = {};
    QLineEdit* txtCdMuni[4] = {};
    QLineEdit* txtTxMuni[4] = {};
    QLineEdit* txtTele[4] = {};
    QLineEdit* txtDirMail[4] = {};

    // Bank and payment, index 1 and 2.
    QLineEdit* txtTituCta[3] = {};
    QLineEdit* txtClv1[3] = {};
    QLineEdit* txtClv2[3] = {};
    QLineEdit* txtDC[3] = {};
    QLineEdit* txtCtaCte[3] = {};
    QLineEdit* txtReferBco[3] = {};
    QLineEdit* txtEnvRb[3] = {};
    QCheckBox* chkPagoOrdi[3] = {};
    QCheckBox* chkPagoExtra[3] = {};
    QCheckBox* chkPagoDepos[3] = {};

    // Economic data and notes.
    QGroupBox* frameParteProp = nullptr;
    QLineEdit* txtTxCol[9] = {};   // 1 to 8
    QLineEdit* txtPaCol[9] = {};   // 1 to 8
    QLineEdit* txtNumero[7] = {};  // 1 coefficient, 2 to 5 amounts, 6 private expenses (hidden)
    QLineEdit* txtLocal[5] = {};   // 1 to 4
    QLineEdit* txtNumDeRgtro = nullptr;
    QLineEdit* txtObser[9] = {};   // 1 to 8

    // The owner as the boxes hold it.
    RegistroPropi registro() const;

    void done(int r) override;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    // What each box is, for its entry, change and key handling.
    enum class Tipo {
        CdFin, CdPro, CdPais, Nif, TxNif, Direc, CdProvi, TxProvi, CdMuni, TxMuni,
        Tele, TituCta, Clv1, Clv2, DC, CtaCte, ReferBco, EnvRb, DirMail,
        NumDeRgtro, Numero, Local, Obser, PaCol, TxCol, Pago,
    };
    struct Caja {
        Tipo tipo;
        int indice;
    };

    void construye();
    QWidget* construyeBloque(int i);
    QWidget* construyeEconomicos();
    QWidget* construyeObservaciones();
    void registra(QWidget* w, Tipo tipo, int indice);

    // Modes and commands.
    bool IniciaTrabajo(const QString& marca);
    void InicializaPropietario();
    void muestraRegistro(const RegistroPropi& r);
    // After a save or a deletion: back to the codes when it was done (true), the
    // message when the owner has gone meanwhile.
    bool terminaOperacion(ResultadoPropi r);
    // The boxes and the fields of the record they show, for showing and reading alike.
    QList<std::pair<QLineEdit*, QString*>> textosRegistro(RegistroPropi& r) const;
    QList<std::pair<QLineEdit*, Importe*>> importesRegistro(RegistroPropi& r) const;
    void nuevo();
    void modifica();
    void deshaz();
    void graba();
    void anula();
    void vuelveACodigos();
    // The focus on the property code with its entry steps run, reloading the owner.
    void enfocaCodigo();
    void pestanaElegida(int pestana);
    void enfocaFallo(const FocoPropi& f);

    // Code entry.
    void entraCodigo(QLineEdit* c);
    void cambioFinca();
    void cambioPropietario();
    bool teclaCodigo(QLineEdit* c, QKeyEvent* k);

    // Boxes of the owner.
    void entraCaja(QLineEdit* c, const Caja& info);
    void cambioCaja(const Caja& info);
    void cambioPais(int i);
    void cambioProvincia(int i);
    void cambioMunicipio(int i);
    void saleNumero(QLineEdit* c, int n);
    bool teclaCaja(QLineEdit* c, const Caja& info, QKeyEvent* k);
    void avanza(const Caja& info);
    void clickPago(QCheckBox* c);
    void marcaCambio();

    // Searches.
    void busca();
    void buscaCuenta(bool propietario);
    void buscaPais(int i);
    void buscaProvincia(int i);
    void buscaMunicipio(int i);
    void ponBusca(const QString& tag);

    void ponTexto(QLineEdit* c, const QString& t);
    QCheckBox* casilla(int tipo, int bloque) const;
    // The box that shows a field of Propi, and how a refusal names it: its caption and
    // the tab of its block.
    QWidget* cajaDeCampo(const QString& campo) const;
    QString rotuloCampo(const QString& campo) const;
    int decimalesDe(int n) const;
    QString formatoNumero(int n, const Importe& i) const;
    // The label of number box n (1 to 6).
    static QString rotuloNumero(int n);
    // Every number box reads as a number; otherwise the first that does not, after its
    // message, has the focus.
    bool numerosLegibles();

    QHash<QObject*, Caja> m_cajas;
    MayoresPropi m_mayores;
    bool m_cambioInterno = false;
    bool m_primeraActivacion = true;
    bool m_esNuevo = false;
    // The owner as loaded for Modify: what its save compares with.
    std::optional<RegistroPropi> m_cargado;
};

} // namespace velmor
