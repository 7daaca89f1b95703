#pragma once
// The tax-id directory (table DatNif): a country and tax id with its fiscal address
// "000" and further addresses; rows are added and changed here, never deleted.

#include "masters/FunFicherosGenerales.h"
#include "masters/MantenimientoMaestro.h"

#include <QLineEdit>

class QComboBox;
class QLabel;

namespace velmor
{

class frmDatNifAdo : public MantenimientoMaestro
{
    Q_OBJECT
public:
    explicit frmDatNifAdo(QWidget* parent = nullptr);

    // Set by the sub-account window before showing: it has written the three codes.
    bool VengoDeFrmCuenta = false;
    // The sub-account's name, for a tax id not in the directory.
    QString NombreCuenta;
    // The notes window: edits the text of the notes box under that caption.
    std::function<void(QLineEdit* notas, const QString& titulo)> editorNotas;

    QLineEdit* txtIdentif = nullptr;
    QLineEdit* txtTxNif = nullptr;
    QLineEdit* txtSeudonimo = nullptr;
    QLineEdit* txtDirec = nullptr;
    QComboBox* cmbSiglas = nullptr;
    QLineEdit* txtCdProvi = nullptr;
    QLineEdit* txtTxProvi = nullptr;
    QLineEdit* txtCdMuni = nullptr;
    QLineEdit* txtTxMuni = nullptr;
    QLineEdit* txtNumSegSoc = nullptr;
    QLineEdit* txtNotas = nullptr;
    QLabel* lblNumSegSoc = nullptr;
    QLabel* lblTxPais = nullptr;
    QLabel* lblNewRgtro = nullptr;
    QPushButton* cmdMunicipios = nullptr;
    QPushButton* cmdProvincias = nullptr;
    QPushButton* cmdPaises = nullptr;
    QPushButton* cmdVerNotas = nullptr;

    qint64 recnoMunicipio() const { return RecnoMunicipio; }

protected:
    FichaTabla ficha() const override;
    QList<Dependencia> dependencias() const override;
    QVariantList valoresAGrabar() const override;
    void muestraValores(const std::optional<QVariantList>& v) override;
    void buscaCodigo(int i) override;
    void entraCodigo(int i) override;
    void enterEnCodigo(int i) override;
    bool antesDeEditar(bool nuevo) override;
    void alEditar(bool nuevo) override;
    bool protegido() const override { return true; }
    bool DatosCorrectos() override;
    void vuelveACodigo() override;
    QWidget* focoUndo() const override { return txtTxMuni; }
    QString tecla(QWidget* caja, const QString& texto) override;
    bool teclaPrevia(QWidget* caja, QKeyEvent* k) override;
    void cambioValor(QWidget* caja) override;
    void enterEnValor(QWidget* caja) override;
    void entraValor(QWidget* caja) override;
    QString objetivoDeValor(QWidget* caja) const override;
    void busca(const QString& objetivo) override;
    void buscaEnCodigo(int i) override;
    PeticionBusca peticionCodigo(int i) const override;
    void ponCodigoElegido(int i, qint64 recno) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void PonTitulo();
    void LimpiaValores();
    void iniciaCodigos();
    void MuestraDatosNif(const QVariantList& v);
    DatNifEnPantalla enPantalla() const;
    void cambioCdProvi();
    void cambioCdMuni();
    void buscaMunicipio();
    void abreNotas();
    void muestraSiglas();
    // The type chosen in the list into the address, or else the letters typed (and
    // tras) as typed; true when a type was put.
    bool aplicaSiglas(const QString& tras = QString());
    // Backspace in the list: the last letter it holds (or the mark), else the
    // character before its place in the address.
    void sueltaSigla();
    // The focus back to the address from its list, which is no entry of the address.
    void vuelveADirec();
    // The list's choice, and the letters it holds shown while it has none.
    void muestraRetenidas(int indice);
    void rellenaDirec(const QString& t);
    bool existeMunicipio() const;
    bool esEspana() const { return texto(1) == QLatin1String("ES"); }

    qint64 RecnoMunicipio = 0;
    bool EnNotas = false;
    bool m_grabado = false;
    bool m_conSegSocial = false;
    int m_siglaAlEntrar = -1;
    // The address as the user found it on entering it; the list handing the focus
    // back is no entry.
    QString m_direcAlEntrar;
    bool m_deSiglas = false;
    // The letters typed in the street types since the list was shown (at that place of
    // the address), and whether they spell the type chosen or a mark after them ("C/")
    // chose it.
    QString m_siglasTecleadas;
    int m_inicioSiglas = 0;
    bool m_siglaDeletreada = false;
    bool m_siglaMarcada = false;
};

} // namespace velmor
