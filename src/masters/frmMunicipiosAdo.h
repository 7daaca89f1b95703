/*
 * Declares the town window as overrides of the MantenimientoMaestro hooks plus private helpers of
 * its own. The overrides cover the table description, the values to write and show, the code
 * boxes, the searches and the save and delete steps. The private part handles the three options
 * and the town on show. The record number, two flags and last values stay in the object between
 * calls.
 */
#pragma once
// Towns (table Municipios): country, province and postal code, shared by several towns
// at times, with the name, the re-expedition and the zone. The town on show is the row
// RecnoMunicipio; the options "Modifica", "Nuevo" and "Busca" take the place of New
// and Modify.

#include "masters/FunFicherosGenerales.h"
#include "masters/MantenimientoMaestro.h"

class QCheckBox;
class QLabel;
class QRadioButton;

namespace velmor
{

class frmMunicipiosAdo : public MantenimientoMaestro
{
    Q_OBJECT
public:
    explicit frmMunicipiosAdo(QWidget* parent = nullptr);

    // Three null pointers at first; the valid indexes are 0 to 2.
    QRadioButton* opcModNew[3] = {};
    QLineEdit* txtTxMuni = nullptr;
    QCheckBox* chkReExpedicion = nullptr;
    QLineEdit* txtCdZona = nullptr;
    QLabel* lblTxPais = nullptr;
    QLabel* lblTxProvi = nullptr;
    QLabel* lblTxMuni = nullptr;
    QLabel* lblReExpedicion = nullptr;
    QLabel* lblTxZona = nullptr;

    // Reads 0 from construction until a record number is stored.
    qint64 recnoMunicipio() const { return RecnoMunicipio; }
    bool conZonas() const { return m_conZonas; }

protected:
    FichaTabla ficha() const override;
    QList<Dependencia> dependencias() const override;
    QVariantList valoresAGrabar() const override;
    void muestraValores(const std::optional<QVariantList>& v) override;
    void buscaCodigo(int i) override;
    // False whatever the codes say, since the same codes can belong to several rows.
    bool buscaAlEntrar() const override { return false; }
    void entraCodigo(int i) override;
    void enterEnCodigo(int i) override;
    bool DatosCorrectos() override;
    ResultadoGraba graba() override;
    ResultadoAnula anula() override;
    bool confirmaAnula() override;
    void avisaDesaparecido() override;
    QString textoClave() const override;
    QString tecla(QWidget* caja, const QString& texto) override;
    void cambioValor(QWidget* caja) override;
    void enterEnValor(QWidget* caja) override;
    QString objetivoDeValor(QWidget* caja) const override;
    void busca(const QString& objetivo) override;
    void buscaEnCodigo(int i) override;
    PeticionBusca peticionCodigo(int i) const override;
    void ponCodigoElegido(int i, qint64 recno) override;

private:
    void limpiaOpciones();
    void seleccionaOpcion(int i);
    void clickOpcion(int i);
    void muestraMunicipio(const Municipio& m);
    void limpiaValoresMunicipio();
    void cambioReExpedicion();
    void iniciaModificacion();
    void iniciaAlta();
    void buscaMunicipio();
    // Returned as a QVariant, which can also be null and not just true or false.
    QVariant reExpedicion() const;

    qint64 RecnoMunicipio = 0;
    bool VieneDeBusca = false;
    bool OpcionPorPrograma = false;
    bool m_conZonas = false;
    int m_ultimoCodigo = 1;
    // Holds no value at first, which is not the same as holding a list of blank values.
    std::optional<QVariantList> m_mostrado;
};

} // namespace velmor
