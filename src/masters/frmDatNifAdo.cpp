/*
 * Edits tax-id records keyed by country, tax id and a three-character address code, "000" being
 * the fiscal address. buscaCodigo shows a stored record and offers Modify, or starts a new one
 * from the fiscal values and offers New. enPantalla gathers the boxes for the checks in
 * DatosCorrectos and for saving. CargandoDatos is up while a record is loaded or cleared, and
 * RecnoMunicipio has to follow the town code, since the town check uses it. A Spanish address
 * shares its text with the street-type list, whose keys and focus are handled in eventFilter.
 */
#include "masters/frmDatNifAdo.h"

#include "core/Estado.h"
#include "core/FunNifCif.h"
#include "core/Mensajes.h"
#include "masters/CajasFicha.h"
#include "schema/AbreBaseVelmor.h"
#include "schema/FunSegSocial.h"
#include "shell/ListaDesplegada.h"
#include "shell/Twips.h"
#include "shell/frmNotasAdo.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

namespace velmor
{

namespace
{

// Kept as text because the zeros count: an address code is looked up only when it is three
// characters long.
const QString kFiscal = QStringLiteral("000");
const QString kMuniInexistente = QStringLiteral("Código Postal o Municipio INEXISTENTE");

// The street type a written abbreviation stands for; empty when it is none.
QString siglaAbreviada(const QString& escrito)
{
    if (escrito == QLatin1String("C/"))
        return QStringLiteral("CL");
    return {};
}

// Whether letters typed may still become a street type: the start of one, or one.
bool empiezaSigla(const QString& letras)
{
    // An empty text would match any type, as every string starts with it; the callers pass at
    // least one letter.
    const QStringList& siglas = SiglasDireccion();
    return std::any_of(siglas.cbegin(), siglas.cend(), [&](const QString& s) { return s.startsWith(letras); });
}

} // namespace

frmDatNifAdo::frmDatNifAdo(QWidget* parent)
    : MantenimientoMaestro(
        QStringLiteral("frmDatNifAdo"), QStringLiteral("Mantenimiento del Fichero de Datos Fiscales"), parent)
{
    disena(9000, 1700, 4500);
    // The accesses to the maintenance of towns, provinces and countries, beside the record buttons.
    auto* accesos = new QGroupBox(QStringLiteral(" Accesos a Mantenimientos "), frameBotones);
    accesos->setGeometry(sitio(4100, 0, 4880, 880));
    // The first column holds the address of a member pointer, which lets one loop fill three
    // different members.
    const struct {
        QPushButton** boton;
        const char* nombre;
        const char* texto;
        const char* menu;
    } botones[] = { { &cmdMunicipios, "cmdMunicipios", "Mnto. Municipios", "mnuMunicipios" },
        { &cmdProvincias, "cmdProvincias", "Mnto. Provincias", "mnuProvin" },
        { &cmdPaises, "cmdPaises", "Mnto. Paises", "mnuPaises" } };
    int x = 100;
    for (const auto& b : botones) {
        auto* p = new QPushButton(QString::fromUtf8(b.texto), accesos);
        p->setObjectName(QLatin1String(b.nombre));
        p->setGeometry(sitio(x, 300, 1580, 450));
        const QString menu = QLatin1String(b.menu);
        // The name is captured by value, because the loop's variables are gone by the time the
        // button is clicked.
        connect(p, &QPushButton::clicked, this, [menu] { EjecutaMenuMantenimientos(menu); });
        *b.boton = p;
        // The width of 1580 plus a gap of 10 puts the buttons at 100, 1690 and 3280.
        x += 1590;
    }

    const char* const etiquetas[] = { "Código Pais", "DNI y/o NIF", "ClaveDirección" };
    const int longitudes[] = { 3, 16, 3 };
    const int anchos[] = { 700, 2400, 700 };
    for (int i = 0; i < 3; ++i) {
        // Rows fall at 300, 730 and 1160, with captions 30 lower. lblTxPais at 330 and lblNewRgtro
        // at 1190 are therefore level with the captions of the first and third rows. The loop's
        // order also makes the boxes texto(1), texto(2) and texto(3).
        const int y = 300 + i * 430;
        auto* l = new QLabel(QString::fromUtf8(etiquetas[i]), frameCodigo);
        l->setGeometry(sitio(200, y + 30, 1500, 285));
        anadeCodigo(sitio(1800, y, anchos[i], 315), longitudes[i]);
    }
    lblTxPais = new QLabel(frameCodigo);
    lblTxPais->setObjectName(QStringLiteral("lblTxPais"));
    lblTxPais->setGeometry(sitio(2600, 330, 6200, 285));
    lblNewRgtro = new QLabel(QStringLiteral("ALTA DE NUEVO REGISTRO: NO PODRA SER ANULADO"), frameCodigo);
    lblNewRgtro->setObjectName(QStringLiteral("lblNewRgtro"));
    lblNewRgtro->setGeometry(sitio(2600, 1190, 6200, 285));
    lblNewRgtro->hide();

    // A null caption makes a box without a label, for the names beside their codes and for boxes
    // whose label or button is made apart.
    auto caja = [&](const char* nombre, const char* etiqueta, int y, int xCaja, int ancho, int longitud) {
        if (etiqueta) {
            Etiqueta(frameDatos1, QString::fromUtf8(etiqueta), sitio(120, y + 30, 2200, 285));
        }
        auto* t = new QLineEdit(frameDatos1);
        t->setObjectName(QLatin1String(nombre));
        t->setGeometry(sitio(xCaja, y, ancho, 315));
        t->setMaxLength(longitud);
        return t;
    };
    txtIdentif = caja("txtIdentif", "Identific.", 300, 2400, 700, 4);
    txtTxNif = caja("txtTxNif", "Nombre o R.Social", 700, 2400, 6400, 50);
    txtSeudonimo = caja("txtSeudonimo", "Seudonimo", 1100, 2400, 6400, 50);
    txtDirec = caja("txtDirec", "Dirección", 1500, 2400, 6400, 50);
    txtCdProvi = caja("txtCdProvi", "Provincia", 1900, 2400, 700, 3);
    txtTxProvi = caja("txtTxProvi", nullptr, 1900, 3200, 5600, 50);
    txtCdMuni = caja("txtCdMuni", "Municipio", 2300, 2400, 900, 5);
    txtTxMuni = caja("txtTxMuni", nullptr, 2300, 3400, 5400, 50);
    txtNumSegSoc = caja("txtNumSegSoc", nullptr, 2700, 3400, 2200, 13);
    lblNumSegSoc = new QLabel(QStringLiteral("Número de la Seguridad Social "), frameDatos1);
    lblNumSegSoc->setGeometry(sitio(120, 2730, 3200, 285));
    txtNotas = caja("txtNotas", nullptr, 3200, 2400, 6400, 32767);
    txtNotas->setAccessibleName(QStringLiteral("Notas"));
    cmdVerNotas = new QPushButton(QStringLiteral("Ver Notas"), frameDatos1);
    cmdVerNotas->setObjectName(QStringLiteral("cmdVerNotas"));
    cmdVerNotas->setGeometry(sitio(120, 3150, 2100, 400));
    // This only moves the focus; the notes editor is opened by entraValor when the box is entered.
    connect(cmdVerNotas, &QPushButton::clicked, this, [this] { ponFoco(txtNotas); });
    cmbSiglas = new QComboBox(frameDatos1);
    cmbSiglas->setObjectName(QStringLiteral("cmbSiglas"));
    // Same corner as txtDirec, so that when shown the list covers the start of the address, where
    // the street type goes.
    cmbSiglas->setGeometry(sitio(2400, 1500, 1000, 315));
    cmbSiglas->addItems(SiglasDireccion());
    cmbSiglas->hide();
    cmbSiglas->installEventFilter(this);
    for (QLineEdit* t : { txtIdentif, txtTxNif, txtSeudonimo, txtDirec, txtCdProvi, txtTxProvi, txtCdMuni, txtTxMuni,
             txtNumSegSoc, txtNotas })
        anadeValor(t);

    // Only an exact "N" turns the social security number off; any other value, an empty one
    // included, leaves it on.
    m_conSegSocial = VlrIniTxtEspecialMedicos(QStringLiteral("G")) != QLatin1String("N");
    lblNumSegSoc->setVisible(m_conSegSocial);
    txtNumSegSoc->setVisible(m_conSegSocial);
    carga(1);
    lblTxPais->clear();
}

FichaTabla frmDatNifAdo::ficha() const { return FichaDatNif(); }

QList<Dependencia> frmDatNifAdo::dependencias() const { return DependenciasDatNif(enPantalla()); }

DatNifEnPantalla frmDatNifAdo::enPantalla() const
{
    // The values are matched to the fields by position, and they are all texts, so the compiler
    // would not notice two of them swapped.
    return { texto(1), texto(2), texto(3), txtIdentif->text(), txtTxNif->text(), txtSeudonimo->text(),
        txtDirec->text(), txtCdProvi->text(), txtTxProvi->text(), txtCdMuni->text(), txtTxMuni->text(),
        txtNotas->text(), txtNumSegSoc->text() };
}

QVariantList frmDatNifAdo::valoresAGrabar() const { return ValoresDatNif(enPantalla()); }

// Does nothing because buscaCodigo and showEvent call MuestraDatosNif themselves to fill the
// boxes.
void frmDatNifAdo::muestraValores(const std::optional<QVariantList>&) { }

void frmDatNifAdo::PonTitulo()
{
    // "000" gives the fiscal title and another code of three characters, such as "001", the one
    // for addresses; a code still being typed, such as "00", gets the last title.
    const QString d = texto(3);
    setWindowTitle(d == kFiscal           ? QStringLiteral("Mantenimiento del Fichero de Datos Fiscales")
            : d.size() == 3 ? QStringLiteral("Mantenimiento del Fichero de Direcciones")
                            : QStringLiteral("Mantenimiento del Fichero de ... xxx"));
}

void frmDatNifAdo::LimpiaValores()
{
    // The earlier value is put back rather than false, so that a caller already loading stays so:
    // iniciaCodigos raises the flag before calling this and still needs it afterwards.
    const bool antes = CargandoDatos;
    CargandoDatos = true;
    for (QLineEdit* t : { txtIdentif, txtTxNif, txtSeudonimo, txtDirec, txtCdMuni, txtTxMuni, txtCdProvi, txtTxProvi,
             txtNotas, txtNumSegSoc })
        t->clear();
    CargandoDatos = antes;
}

void frmDatNifAdo::MuestraDatosNif(const QVariantList& v)
{
    const bool antes = CargandoDatos;
    CargandoDatos = true;
    // Null and blank fields both become empty text, so the tests below treat them alike. The index
    // is the field's position in the record as read.
    auto t = [&v](int i) { return v.value(i).isNull() ? QString() : v.value(i).toString().trimmed(); };
    txtIdentif->setText(t(0));
    txtTxNif->setText(t(1));
    txtSeudonimo->setText(t(2));
    txtDirec->setText(t(3));
    txtCdProvi->setText(t(4));
    // With a province code the name comes from the provinces table; the name stored in the record
    // is used only when there is no code.
    txtTxProvi->setText(t(4).isEmpty() ? t(5) : NombreProvincia(texto(1), t(4)));
    txtCdMuni->setText(t(6));
    txtTxMuni->setText(t(7));
    if (!t(6).isEmpty()) {
        RecnoMunicipio = 0;
        const auto ms = RecnosMunicipio(texto(1), t(4), t(6));
        if (ms.isEmpty()) {
            txtTxMuni->setText(QStringLiteral("Municipio Inexistente"));
        } else if (ms.size() == 1) {
            txtTxMuni->setText(ms.first().second);
            RecnoMunicipio = ms.first().first;
        } else {
            // Several towns share this code, so the stored name picks the record. If none has that
            // name, RecnoMunicipio stays 0 and the stored name stays in the box.
            for (const auto& m : ms)
                if (m.second.trimmed() == t(7)) {
                    RecnoMunicipio = m.first;
                    break;
                }
            if (txtTxMuni->text().isEmpty())
                MuestraMensaje(QStringLiteral("OJO: Error en el nombre del municipio"), vbExclamation);
        }
    }
    txtNotas->setText(v.value(8).toString());
    txtNumSegSoc->setText(v.value(9).toString());
    CargandoDatos = antes;
    cmdGraba->setEnabled(false);
    cmdSalir->setEnabled(true);
}

// Looks the record up after a change in code box i. The values, the title and the buttons are
// reset first, so an early return leaves an empty record with neither New nor Modify enabled. Past
// the returns, a stored key enables Modify and an unknown one New.
void frmDatNifAdo::buscaCodigo(int i)
{
    PonTitulo();
    lblNewRgtro->hide();
    cmdMod->setEnabled(false);
    cmdNew->setEnabled(false);
    cmdGraba->setEnabled(false);
    LimpiaValores();
    ponMostrados(std::nullopt);
    EsNuevo = true;
    if (i == 1) {
        lblTxPais->clear();
        if (texto(1).isEmpty() || !HayPais(texto(1)))
            return;
        lblTxPais->setText(NombrePais(texto(1)));
    } else if (i == 2) {
        if (texto(2).isEmpty())
            return;
        // A tax id alone is enough to find a record: the first one stored under it supplies the
        // country and the address code.
        if (const auto p = PrimerDatNif(texto(2))) {
            rellena(txtCodRgtro(1), p->first);
            rellena(txtCodRgtro(3), p->second);
            lblTxPais->setText(HayPais(p->first) ? NombrePais(p->first) : QString());
            // The address code may just have changed, and the title depends on it.
            PonTitulo();
        }
    } else if (texto(3).trimmed().size() != 3) {
        return;
    }
    // Reached from the country and the tax id as well, so that no look-up is made with an
    // unfinished address code.
    if (texto(3).size() < 3)
        return;
    if (const auto v = LeeFicha(FichaDatNif(), clave())) {
        cmdMod->setEnabled(true);
        EsNuevo = false;
        ponMostrados(v);
        MuestraDatosNif(*v);
        return;
    }
    // A new address starts from the values of the fiscal one.
    if (const auto f = LeeFicha(FichaDatNif(), { texto(1), texto(2), kFiscal }))
        MuestraDatosNif(*f);
    lblNewRgtro->show();
    cmdNew->setEnabled(true);
}

void frmDatNifAdo::iniciaCodigos()
{
    CargandoDatos = true;
    txtCodRgtro(1)->clear();
    txtCodRgtro(2)->clear();
    txtCodRgtro(3)->setText(kFiscal);
    LimpiaValores();
    CargandoDatos = false;
    // The country is set last and with the flag down, when the other two codes are already in
    // place.
    txtCodRgtro(1)->setText(QStringLiteral("ES"));
}

void frmDatNifAdo::showEvent(QShowEvent* e)
{
    // Calls QDialog's version directly, passing over the class in between; what the first showing
    // needs is done below.
    QDialog::showEvent(e);
    if (!PrimeraActivacion)
        return;
    PrimeraActivacion = false;
    EnNotas = false;
    frameCodigo->setEnabled(true);
    if (!VengoDeFrmCuenta) {
        iniciaCodigos();
        ponFoco(txtCodRgtro(2));
        return;
    }
    // With VengoDeFrmCuenta set, the codes must be in their boxes before the window is shown,
    // since the key is read from them. A stored record opens in Modify, a missing one in New.
    if (const auto v = LeeFicha(FichaDatNif(), clave())) {
        ponMostrados(v);
        EsNuevo = false;
        MuestraDatosNif(*v);
        cmdMod_Click();
        return;
    }
    LimpiaValores();
    cmdNew_Click();
    // Filled after LimpiaValores, which would have emptied it.
    rellena(txtTxNif, NombreCuenta);
}

void frmDatNifAdo::closeEvent(QCloseEvent* e)
{
    MantenimientoFichero::closeEvent(e);
    // Lowered on closing, so that a later first activation starts from the default codes unless
    // the caller raises it again.
    VengoDeFrmCuenta = false;
}

void frmDatNifAdo::entraCodigo(int i)
{
    // The tax id is checked together with its country. If the look-up leaves the country empty,
    // the focus goes there and the base class does not handle this entry.
    if (i == 2 && texto(1).isEmpty()) {
        // A stored tax id brings its country first.
        cambioCodigo(2);
        if (texto(1).isEmpty()) {
            ponFoco(txtCodRgtro(1));
            return;
        }
    }
    MantenimientoFichero::entraCodigo(i);
}

void frmDatNifAdo::enterEnCodigo(int i)
{
    const auto nifBien = [this] { return ControlaNifCif(texto(1), texto(2), HayPais); };
    if (i == 1) {
        ponFoco(txtCodRgtro(2));
    } else if (i == 2) {
        // A tax id that fails the check keeps the focus here. The check is repeated from the
        // address code, because the country or the tax id may have changed in between.
        if (nifBien())
            ponFoco(txtCodRgtro(3));
    } else if (texto(3).size() == 3) {
        if (!nifBien())
            ponFoco(txtCodRgtro(1));
        else if (cmdNew->isEnabled())
            cmdNew_Click();
        else if (cmdMod->isEnabled())
            cmdMod_Click();
    }
}

bool frmDatNifAdo::antesDeEditar(bool nuevo)
{
    // A stored record already has its key, so only a new one has it checked.
    if (!nuevo)
        return true;
    if (!ControlaNifCif(texto(1), texto(2), HayPais)) {
        ponFoco(txtCodRgtro(2));
        return false;
    }
    // The fiscal record comes first: "001" is refused while "000" is not stored for that tax id.
    if (!ExisteDireccionFiscal(texto(1), texto(2), texto(3))) {
        const QString t = QStringLiteral("Antes de dar el alta de esa Dirección, DAR ALTA DE LA '000'");
        MuestraMensaje(t, vbCritical, t);
        ponFoco(txtCodRgtro(3));
        return false;
    }
    return true;
}

void frmDatNifAdo::alEditar(bool nuevo)
{
    PonTitulo();
    // A stored record counts as changed as soon as editing starts, without waiting for a value to
    // change.
    if (!nuevo)
        MarcaCambios();
}

// Checks the key and main values, the social security number, the town and the street type, in
// that order; the first failure sets the focus and returns false. m_grabado goes up only when they
// have all passed, and vuelveACodigo reads it to choose the next box.
bool frmDatNifAdo::DatosCorrectos()
{
    m_grabado = false;
    const auto enfoca = [this](FocoDatNif f) {
        switch (f) {
        case FocoDatNif::Pais:
        case FocoDatNif::Direccion:
            // Qt gives no focus to a box in a disabled frame, so the code frame is enabled first.
            // The data frame is disabled last, once the focus has left it; otherwise Qt would move
            // the focus on by itself.
            frameCodigo->setEnabled(true);
            ponFoco(txtCodRgtro(f == FocoDatNif::Pais ? 1 : 3));
            frameDatos1->setEnabled(false);
            break;
        case FocoDatNif::Identif: ponFoco(txtIdentif); break;
        case FocoDatNif::CdProvi: ponFoco(txtCdProvi); break;
        case FocoDatNif::TxProvi: ponFoco(txtTxProvi); break;
        case FocoDatNif::CdMuni:
            if (frameDatos1->isEnabled())
                ponFoco(txtCdMuni);
            break;
        case FocoDatNif::TxMuni: ponFoco(txtTxMuni); break;
        case FocoDatNif::TxNif: ponFoco(txtTxNif); break;
        }
    };
    if (const auto a = ControlaDatNifClave(enPantalla())) {
        MuestraAviso(a->aviso);
        enfoca(a->foco);
        return false;
    }
    // Works on a copy because the check may rewrite the number; the box is filled again only if
    // the text differs.
    QString ss = txtNumSegSoc->text();
    if (!CtrlNumSegSocial(ss, m_conSegSocial)) {
        ponFoco(txtNumSegSoc);
        return false;
    }
    if (ss != txtNumSegSoc->text())
        rellena(txtNumSegSoc, ss);
    // The boxes are read again instead of reusing the earlier values, as the number may just have
    // been rewritten.
    if (const auto a = ControlaDatNifMunicipio(enPantalla(), RecnoMunicipio)) {
        MuestraAviso(a->aviso);
        enfoca(a->foco);
        return false;
    }
    // Only a notice: an empty address does not stop the save here, and the street-type check that
    // follows decides.
    if (txtDirec->text().isEmpty())
        MuestraMensaje(QStringLiteral("ERROR: Dirección Inexistente"), vbInformation);
    if (!ControlaSiglasDireccion(texto(1), txtDirec->text())) {
        ponFoco(txtDirec);
        return false;
    }
    m_grabado = true;
    return true;
}

void frmDatNifAdo::vuelveACodigo()
{
    frameCodigo->setEnabled(true);
    // After a save of a Spanish tax id the next one is typed at once.
    ponFoco(txtCodRgtro(m_grabado && esEspana() ? 2 : 1));
    // Used once: a later return that follows no save goes to the country.
    m_grabado = false;
}

// Returns the text to insert in place of the key, or an empty one to refuse it. It reads t.at(0),
// so the text passed must not be empty.
QString frmDatNifAdo::tecla(QWidget* caja, const QString& t)
{
    if (caja == txtCodRgtro(2)) {
        if (!esEspana())
            return FiltraYMayusculas(t);
        // The selected text is passed too, because the key will replace it. A result of 0 refuses
        // the key.
        const int k = FiltraTeclaNif(t.at(0).unicode(), txtCodRgtro(2)->text(), txtCodRgtro(2)->selectedText());
        return k ? QString(QChar(k)) : QString();
    }
    if (caja == txtCdProvi || caja == txtCdMuni)
        return t.toUpper();
    if (caja == txtSeudonimo) {
        // The filter only says yes or no here, so lower case is kept. The first letter becomes a
        // capital, also when the whole text is selected and about to be replaced: "ana" typed in
        // an empty box gives "Ana".
        const QString f = FiltraYMayusculas(t).isEmpty() ? QString() : t;
        const bool mayus = txtSeudonimo->text().isEmpty() || txtSeudonimo->selectedText() == txtSeudonimo->text();
        return mayus ? f.toUpper() : f;
    }
    if (caja == txtNotas)
        return FiltraYMayusculas(t).isEmpty() ? QString() : t;
    if (caja == txtNumSegSoc) {
        const QString f = FiltraYMayusculas(t);
        const QString s = txtNumSegSoc->text();
        // A T or a B closes the number: after "12T" no further key is accepted until the letter is
        // removed.
        if (f.isEmpty() || s.contains(QLatin1Char('T')) || s.contains(QLatin1Char('B')))
            return {};
        const QChar c = f.at(0);
        return c.isDigit() || c == QLatin1Char('T') || c == QLatin1Char('B') ? f : QString();
    }
    return FiltraYMayusculas(t);
}

bool frmDatNifAdo::teclaPrevia(QWidget* caja, QKeyEvent* k)
{
    if (caja == txtDirec && k->key() == Qt::Key_Escape) {
        // The text the user found on entering, not the one the list handed back.
        txtDirec->setText(m_direcAlEntrar);
        // Runs the entry steps again for the restored text: the part after the street type is
        // selected, or the list opens if a Spanish address is empty.
        entraValor(txtDirec);
        return true;
    }
    // A Spanish address begins with its street type, chosen in the list.
    if (caja != txtDirec || !esEspana() || txtDirec->cursorPosition() >= 3)
        return false;
    // A type written by hand with a mark ("P.") is left as typed, and so are letters
    // that can no longer be a type (a word, a street without its type).
    const QString antes = txtDirec->text().left(txtDirec->cursorPosition());
    if (std::any_of(antes.cbegin(), antes.cend(), [](QChar c) { return !c.isLetter(); }))
        return false;
    // With the caret after "C", an "l" makes "CL", and the list opens only if some type starts
    // that way; otherwise the letter goes to the address as usual.
    if (!k->text().isEmpty() && k->text().at(0).isLetter() && !empiezaSigla((antes + k->text()).toUpper()))
        return false;
    // Arrows and other keys without text keep their normal work in the box. Backspace and Enter
    // open the list even when they carry no text.
    if (k->text().isEmpty() && k->key() != Qt::Key_Backspace && k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter)
        return false;
    muestraSiglas();
    // A character typed goes on to the list, where letters look the street type up and
    // anything else is written as typed.
    if (!k->text().isEmpty() && k->text().at(0).isPrint()) {
        // sendEvent delivers at once, so the event can live on the stack. Returning true
        // afterwards stops the original key, which would otherwise be written twice.
        QKeyEvent copia(QEvent::KeyPress, k->key(), k->modifiers(), k->text());
        QCoreApplication::sendEvent(cmbSiglas, &copia);
    }
    return true;
}

void frmDatNifAdo::muestraSiglas()
{
    // Letters typed now start a new look-up, not the end of the last one.
    cmbSiglas->view()->keyboardSearch(QString());
    m_siglasTecleadas.clear();
    m_siglaMarcada = false;
    m_siglaDeletreada = false;
    // From here on the letters held by the list lie in the address itself, from m_inicioSiglas and
    // for as many characters as m_siglasTecleadas has. The removals and caret moves below rely on
    // the two staying in step.
    m_inicioSiglas = txtDirec->cursorPosition();
    cmbSiglas->setPlaceholderText(txtDirec->text().left(m_inicioSiglas).toUpper());
    cmbSiglas->show();
    cmbSiglas->raise();
    cmbSiglas->setFocus();
    // The focus may not arrive at once, for instance in an inactive window. The entry steps are
    // then run by hand, since aplicaSiglas needs the m_siglaAlEntrar they set.
    if (!cmbSiglas->hasFocus()) {
        QFocusEvent f(QEvent::FocusIn);
        eventFilter(cmbSiglas, &f);
    }
}

// Writes the chosen type into the address, or else adds `tras` after the letters held, and then
// closes the list unless a Spanish address is still empty. Returns whether a type was written.
bool frmDatNifAdo::aplicaSiglas(const QString& tras)
{
    const int i = cmbSiglas->currentIndex();
    // A selected type counts as chosen if it differs from the one found on entry, was spelled out
    // or was picked by a mark. Just passing through the list leaves the address as it was.
    const bool pone = i >= 0 && (i != m_siglaAlEntrar || m_siglaDeletreada || m_siglaMarcada);
    if (pone) {
        // The type replaces the letters before it and the type the address had.
        MarcaCambios();
        const QString sigla = cmbSiglas->itemText(i);
        // If "AV" and "CL" are both types, "AV" typed before "CL MAYOR" makes "AVCL MAYOR". Taking
        // out the letters held leaves "CL MAYOR", the old type goes next, and the result is "AV
        // MAYOR".
        QString resto = txtDirec->text().remove(m_inicioSiglas, m_siglasTecleadas.size()).mid(m_inicioSiglas);
        if (m_inicioSiglas == 0 && resto.size() > 2 && resto.at(2) == u' '
            && cmbSiglas->findText(resto.left(2).toUpper()) >= 0)
            resto = resto.mid(2);
        // A blank always follows the type, even with nothing after it, so the address becomes "CL
        // " and the street can be typed straight on.
        if (!resto.startsWith(u' '))
            resto.prepend(u' ');
        txtDirec->setText(sigla + resto);
    } else if (!tras.isEmpty()) {
        // The letters held are in the address already: what follows them goes after.
        MarcaCambios();
        txtDirec->setCursorPosition(m_inicioSiglas + int(m_siglasTecleadas.size()));
        txtDirec->insert(tras);
    }
    // This has to come before the focus moves: losing it makes the list call aplicaSiglas again.
    // With the state cleared and m_siglaAlEntrar equal to the current index, that second run
    // writes nothing.
    m_siglasTecleadas.clear();
    m_siglaDeletreada = false;
    m_siglaMarcada = false;
    m_siglaAlEntrar = i;
    // An empty Spanish address would give the focus straight back to its list: the
    // list keeps it.
    if (cmbSiglas->hasFocus() && txtDirec->text().isEmpty() && esEspana())
        return pone;
    // Hidden with the focus, the list would hand it on along the window's chain, to
    // the first enabled button (Undo): the address takes it first.
    if (cmbSiglas->hasFocus())
        vuelveADirec();
    cmbSiglas->hide();
    return pone;
}

void frmDatNifAdo::vuelveADirec()
{
    // entraValor sees the flag as the focus arrives and keeps the older entry text, the one Escape
    // restores. It is lowered here too, in case the address already had the focus and was not
    // entered again.
    m_deSiglas = true;
    ponFoco(txtDirec);
    m_deSiglas = false;
}

void frmDatNifAdo::sueltaSigla()
{
    // Backspace undoes one step at a time. After "C/" the first one drops the type picked by the
    // mark, which never got into the address; the second removes the "C".
    if (m_siglaMarcada) {
        m_siglaMarcada = false;
    } else if (!m_siglasTecleadas.isEmpty()) {
        // Shortened first, so that its new size gives the place of the letter to remove: with "AV"
        // held from 0, "A" is left and the character at 1 goes. rellenaDirec also counts on the
        // new size.
        m_siglasTecleadas.chop(1);
        rellenaDirec(txtDirec->text().remove(m_inicioSiglas + int(m_siglasTecleadas.size()), 1));
    } else if (m_inicioSiglas > 0) {
        // Nothing held: the character before the list's place.
        --m_inicioSiglas;
        rellenaDirec(txtDirec->text().remove(m_inicioSiglas, 1));
    } else {
        return;
    }
    const QString letras = txtDirec->text().left(m_inicioSiglas).toUpper() + m_siglasTecleadas;
    // The letters before the list's place count as well: with "C" before it and "L" held, "CL" is
    // looked up.
    const int i = m_siglasTecleadas.isEmpty() ? -1 : cmbSiglas->findText(letras);
    m_siglaDeletreada = i >= 0;
    // Nothing held: the list shows the type the address begins with now, if any.
    const QString d = txtDirec->text();
    const int actual = d.size() > 1 ? cmbSiglas->findText(d.left(2).toUpper()) : -1;
    muestraRetenidas(m_siglaDeletreada ? i : m_siglasTecleadas.isEmpty() ? actual : -1);
}

void frmDatNifAdo::muestraRetenidas(int indice)
{
    // The list stands over the start of the address: with no type chosen it shows the
    // letters the address holds up to its place.
    cmbSiglas->setPlaceholderText(
        txtDirec->text().left(m_inicioSiglas + int(m_siglasTecleadas.size())).toUpper());
    // The combo box draws its placeholder only while the index is -1, so a type found hides the
    // letters.
    cmbSiglas->setCurrentIndex(indice);
}

void frmDatNifAdo::rellenaDirec(const QString& t)
{
    MarcaCambios();
    txtDirec->setText(t);
    // setText leaves the caret at the end, so it is put back after the letters held. Callers
    // update m_inicioSiglas and m_siglasTecleadas before calling.
    txtDirec->setCursorPosition(m_inicioSiglas + int(m_siglasTecleadas.size()));
}

bool frmDatNifAdo::eventFilter(QObject* o, QEvent* e)
{
    if (o == cmbSiglas) {
        if (e->type() == QEvent::FocusIn) {
            // Back from its drop-down list or from another window: the choice stays.
            const Qt::FocusReason motivo = static_cast<QFocusEvent*>(e)->reason();
            if (motivo == Qt::PopupFocusReason || motivo == Qt::ActiveWindowFocusReason)
                return false;
            // Cleared first, so that an address with fewer than two characters shows no type.
            cmbSiglas->setCurrentIndex(-1);
            const QString d = txtDirec->text();
            if (d.size() > 1)
                cmbSiglas->setCurrentIndex(cmbSiglas->findText(d.left(2).toUpper()));
            // Kept as the mark against which aplicaSiglas tells a new choice from the type the
            // address already had.
            m_siglaAlEntrar = cmbSiglas->currentIndex();
            DespliegaLista(cmbSiglas, TeclasDesplegada::Todas);
        } else if (e->type() == QEvent::FocusOut) {
            // Its own drop-down list or another window taking the focus leaves it open.
            const Qt::FocusReason motivo = static_cast<QFocusEvent*>(e)->reason();
            if (!QApplication::activePopupWidget() && motivo != Qt::PopupFocusReason
                && motivo != Qt::ActiveWindowFocusReason) {
                // Only the address the list hands the focus back to keeps its entry text.
                m_deSiglas = QApplication::focusWidget() == txtDirec;
                // Leaving the list by Tab or by a click elsewhere applies the choice, just as
                // Enter does.
                aplicaSiglas();
            }
        } else if (e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            // Nothing to go on with in an empty address: the list keeps the focus.
            const bool vacia = txtDirec->text().isEmpty();
            // A blank after the street type goes on with the address: never to the list
            // (which would drop down) nor, through it, to a button.
            if (k->key() == Qt::Key_Space) {
                if (vacia && cmbSiglas->currentIndex() < 0)
                    return true;
                // Worked out before aplicaSiglas clears the letters held: with "A" held from 0 it
                // is 2, just after the blank.
                const int fin = m_inicioSiglas + int(m_siglasTecleadas.size()) + 1;
                const bool puesta = aplicaSiglas(QStringLiteral(" "));
                vuelveADirec();
                // Entering the address selects its text from the fourth character on, and the next
                // key would replace that selection.
                txtDirec->deselect();
                if (puesta)
                    txtDirec->end(false);
                else
                    txtDirec->setCursorPosition(std::min(fin, int(txtDirec->text().size())));
                return true;
            }
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                aplicaSiglas();
                // The list stays up while a Spanish address is empty, and then it keeps the focus
                // too.
                if (!cmbSiglas->isVisible())
                    vuelveADirec();
                return true;
            }
            if (k->key() == Qt::Key_Escape) {
                // Escape takes out only the letters held and shows the type found on entry again;
                // the list stays open. The address is marked as changed only if something was
                // removed.
                const QString sin = txtDirec->text().remove(m_inicioSiglas, m_siglasTecleadas.size());
                m_siglasTecleadas.clear();
                m_siglaDeletreada = false;
                m_siglaMarcada = false;
                if (sin != txtDirec->text())
                    rellenaDirec(sin);
                muestraRetenidas(m_siglaAlEntrar);
                return true;
            }
            if (k->key() == Qt::Key_Backspace) {
                sueltaSigla();
                return true;
            }
            // Arrows, control characters and Ctrl or Alt combinations are left to the combo box
            // itself.
            if (k->text().isEmpty() || !k->text().at(0).isPrint()
                || (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
                return false;
            // The address's own filter: a key it refuses is dropped here too.
            const QString t = tecla(txtDirec, k->text());
            if (t.isEmpty())
                return true;
            // A type chosen by its mark: what follows goes on with the address.
            if (m_siglaMarcada) {
                // The type goes in first and the key after it: in an empty address "C/" followed
                // by "M" gives "CL M".
                aplicaSiglas();
                txtDirec->end(false);
                txtDirec->insert(t);
                return true;
            }
            const QString antes = txtDirec->text().left(m_inicioSiglas).toUpper();
            if (t.at(0).isLetter()) {
                // Letters choose a type only when they spell one of the list.
                const QString letras = antes + m_siglasTecleadas + t;
                if (empiezaSigla(letras)) {
                    // Held by the list, and shown in the address.
                    txtDirec->setCursorPosition(m_inicioSiglas + int(m_siglasTecleadas.size()));
                    txtDirec->insert(t);
                    m_siglasTecleadas += t;
                    // Letters that only begin a type give -1 and are shown as the placeholder; a
                    // complete one is selected and counts as chosen.
                    const int i = cmbSiglas->findText(letras);
                    m_siglaDeletreada = i >= 0;
                    muestraRetenidas(m_siglaDeletreada ? i : -1);
                    return true;
                }
            } else {
                // A mark after the letters ("C/"): the type it stands for.
                const int i = cmbSiglas->findText(siglaAbreviada(antes + m_siglasTecleadas + t));
                // The mark itself is not written: "C/" selects "CL" if the list has it, and
                // aplicaSiglas later replaces the "C".
                if (i >= 0) {
                    cmbSiglas->setCurrentIndex(i);
                    m_siglaMarcada = true;
                    return true;
                }
            }
            // A digit or a mark cannot begin an empty address: it is dropped.
            if (vacia && !t.at(0).isLetter())
                return true;
            // Anything else stays in the address as typed, written before the list
            // hands the focus back, so that the address is no longer empty when it
            // takes it.
            const int fin = m_inicioSiglas + int(m_siglasTecleadas.size() + t.size());
            // With the index back at its entry value and no type spelled, aplicaSiglas sees no
            // choice and only inserts `t`, keeping the letters already typed.
            m_siglaDeletreada = false;
            cmbSiglas->setCurrentIndex(m_siglaAlEntrar);
            aplicaSiglas(t);
            // Set again because entering the address moves the caret or selects text. With one
            // letter held from 0 and one mark typed, the caret goes to 2.
            txtDirec->setCursorPosition(fin);
            return true;
        }
        return false;
    }
    if (o == txtNumSegSoc && e->type() == QEvent::FocusOut && m_conSegSocial) {
        QString ss = txtNumSegSoc->text();
        // The result is ignored: leaving the box only tidies the number, and DatosCorrectos is
        // where a wrong one stops the save.
        CtrlNumSegSocial(ss, true);
        if (ss != txtNumSegSoc->text())
            txtNumSegSoc->setText(ss);
    }
    return MantenimientoFichero::eventFilter(o, e);
}

bool frmDatNifAdo::existeMunicipio() const
{
    return !RecnosMunicipio(texto(1), txtCdProvi->text(), txtCdMuni->text()).isEmpty();
}

void frmDatNifAdo::cambioValor(QWidget* caja)
{
    if (caja == txtCdProvi)
        cambioCdProvi();
    else if (caja == txtCdMuni)
        cambioCdMuni();
    else
        MarcaCambios();
}

void frmDatNifAdo::cambioCdProvi()
{
    // An empty code leaves the name alone, so that a province without a code can be written by
    // hand. An unknown code empties the name.
    if (txtCdProvi->text().isEmpty())
        return;
    const QString p = txtCdProvi->text();
    rellena(txtTxProvi, HayProvincia(texto(1), p) ? NombreProvincia(texto(1), p) : QString());
}

void frmDatNifAdo::cambioCdMuni()
{
    const QString cp = txtCdMuni->text();
    if (cp.isEmpty() || txtCdProvi->text().isEmpty())
        return;
    MarcaCambios();
    // Reset before the checks, so that a code that fails them does not keep the record of the
    // previous town.
    RecnoMunicipio = 0;
    if (esEspana()) {
        if (cp.contains(QLatin1Char(' '))) {
            MuestraMensaje(QStringLiteral("El Código Postal no debe tener espacios"), vbInformation);
            return;
        }
        // A Spanish postal code is looked up only when its five characters are there: "2800" shows
        // the error text and "28001" goes on to the search.
        if (cp.size() != 5) {
            rellena(txtTxMuni, kMuniInexistente);
            return;
        }
    }
    const auto ms = RecnosMunicipio(texto(1), txtCdProvi->text(), cp);
    if (ms.isEmpty()) {
        rellena(txtTxMuni, kMuniInexistente);
    } else if (ms.size() == 1) {
        RecnoMunicipio = ms.first().first;
        rellena(txtTxMuni, ms.first().second);
    } else {
        MuestraMensaje(QStringLiteral("Código Postal Compartido, seleccionar el deseado"), vbInformation);
        // Up while buscaMunicipio writes the boxes, so that its changes count as loading and not
        // as a code typed by the user.
        CargandoDatos = true;
        buscaMunicipio();
        CargandoDatos = false;
    }
}

// Chooses the next box by what was typed: a known province or town code skips its name box, an
// unknown one goes there to have the name written. An empty name, address, province name or town
// name leaves `siguiente` null.
void frmDatNifAdo::enterEnValor(QWidget* caja)
{
    QWidget* siguiente = nullptr;
    if (caja == txtIdentif)
        siguiente = txtTxNif;
    else if (caja == txtTxNif)
        siguiente = txtTxNif->text().isEmpty() ? nullptr : txtSeudonimo;
    else if (caja == txtSeudonimo) {
        // The list is opened directly, without first stopping in the empty address.
        if (esEspana() && txtDirec->text().isEmpty()) {
            muestraSiglas();
            return;
        }
        siguiente = txtDirec;
    } else if (caja == txtDirec)
        siguiente = txtDirec->text().isEmpty() ? nullptr : txtCdProvi;
    else if (caja == txtCdProvi)
        siguiente = HayProvincia(texto(1), txtCdProvi->text()) ? txtCdMuni : txtTxProvi;
    else if (caja == txtTxProvi)
        siguiente = txtTxProvi->text().isEmpty() ? nullptr : txtCdMuni;
    else if (caja == txtCdMuni)
        siguiente = existeMunicipio() ? (m_conSegSocial ? txtNumSegSoc : txtNotas) : txtTxMuni;
    else if (caja == txtTxMuni)
        siguiente = txtTxMuni->text().isEmpty() ? nullptr : txtNotas;
    else if (caja == txtNumSegSoc)
        siguiente = txtNotas;
    ponFoco(siguiente);
}

void frmDatNifAdo::entraValor(QWidget* caja)
{
    if (caja == txtNotas) {
        // The focus can come back to the notes box while the editor is open; the flag keeps it
        // from opening a second one.
        if (!EnNotas)
            abreNotas();
        return;
    }
    MantenimientoFichero::entraValor(caja);
    // Remembers the text for Escape, but not when the list hands the focus back, as the address
    // may have changed by then.
    if (caja == txtDirec && !m_deSiglas)
        m_direcAlEntrar = txtDirec->text();
    m_deSiglas = false;
    if (caja == txtCdProvi) {
        cambioCdProvi();
    } else if (caja == txtDirec && esEspana()) {
        // In "CL MAYOR" only "MAYOR" is selected, so typing replaces the street and keeps its type
        // and blank.
        const QString d = txtDirec->text();
        if (d.isEmpty())
            muestraSiglas();
        else if (d.size() < 3)
            txtDirec->deselect();
        else
            txtDirec->setSelection(3, d.size() - 3);
    }
}

void frmDatNifAdo::abreNotas()
{
    ponObjetivo(QString());
    EnNotas = true;
    const QString titulo = QStringLiteral("Nif: ") + texto(1) + QLatin1Char(' ') + texto(2) + QLatin1Char(' ')
        + texto(3) + QStringLiteral(" = ") + txtTxNif->text();
    // A function set in editorNotas takes the place of the notes window. Otherwise exec waits
    // until the window closes, so EnNotas stays up all that time.
    if (editorNotas) {
        editorNotas(txtNotas, titulo);
    } else {
        frmNotasAdo w(this);
        w.QuienMeLlama = QStringLiteral("frmDatNifAdo");
        w.TextoNotasFijo = false;
        w.QueTxt = txtNotas;
        w.setWindowTitle(titulo);
        w.exec();
    }
    EnNotas = false;
    // The focus goes to a button because a return to the notes box would open the editor again.
    ponFoco(cmdGraba->isEnabled() ? cmdGraba : cmdUndo);
}

// The names returned must match those that `busca` compares, letter for letter, as an unknown one
// makes it return without searching.
QString frmDatNifAdo::objetivoDeValor(QWidget* caja) const
{
    if (caja == txtIdentif)
        return QStringLiteral("Identif");
    if (caja == txtCdProvi)
        return QStringLiteral("CDPROVI");
    if (caja == txtCdMuni)
        return QStringLiteral("CDMUNI");
    return {};
}

void frmDatNifAdo::busca(const QString& objetivo)
{
    PeticionBusca p;
    if (objetivo == QLatin1String("CDMUNI")) {
        buscaMunicipio();
        return;
    }
    QLineEdit* destino = nullptr;
    QString campo;
    if (objetivo == QLatin1String("Identif")) {
        campo = QStringLiteral("Identif");
        p = PeticionGeneral(QStringLiteral("Identif"), QStringLiteral("Recno, Identif, TxIdentif"), campo);
        destino = txtIdentif;
    } else if (objetivo == QLatin1String("CDPROVI")) {
        campo = QStringLiteral("CdProvi");
        p = PeticionGeneral(
            QStringLiteral("Provincias"), QStringLiteral("Recno, CdPais, CdProvi, TxProvi"), campo);
        // Without a country the search covers the provinces of all countries.
        if (!texto(1).isEmpty()) {
            p.condicion = QStringLiteral("CdPais = ?");
            p.valores = { texto(1) };
        }
        destino = txtCdProvi;
    } else {
        return;
    }
    // With nothing chosen the box keeps its text, and the focus returns to it either way.
    if (const auto r = EligeEnBusqueda(buscador, p, { campo }))
        destino->setText(r->value(0).toString());
    ponFoco(destino);
}

void frmDatNifAdo::buscaMunicipio()
{
    if (txtCdProvi->text().isEmpty()) {
        MuestraMensaje(QStringLiteral("Indicar Código de la Provincia"), vbInformation);
        ponFoco(txtCdProvi);
        return;
    }
    if (!HayProvincia(texto(1), txtCdProvi->text())) {
        MuestraMensaje(QStringLiteral("Código de Provincia INEXISTENTE en el Pais ") + texto(1), vbInformation);
        ponFoco(txtCdProvi);
        return;
    }
    // Without a search function the result is 0, treated the same as nothing chosen.
    const qint64 recno
        = buscador ? buscador(PeticionMunicipios(texto(1), txtCdProvi->text(), txtCdMuni->text())) : 0;
    // Cleared once the search is over, so closing it without a choice leaves no town record, even
    // if there was one before.
    RecnoMunicipio = 0;
    if (const auto m = recno > 0 ? MunicipioPorRecno(recno) : std::nullopt) {
        txtCdProvi->setText(m->cdProvi);
        cambioCdProvi();
        if (txtCdMuni->text() != m->cdMuni)
            txtCdMuni->setText(m->cdMuni);
        // Set after the town code, since a change in that box can run cambioCdMuni, which resets
        // it to 0.
        RecnoMunicipio = m->recno;
        txtTxMuni->setText(m->txMuni);
    }
    ponFoco(txtCdMuni);
}

void frmDatNifAdo::buscaEnCodigo(int i)
{
    if (i == 1) {
        MantenimientoFichero::buscaEnCodigo(i);
        return;
    }
    PeticionBusca p = PeticionGeneral(
        QStringLiteral("DatNif"), QStringLiteral("Recno, DN_TxNif, DN_Nif"), QStringLiteral("DN_Nif"));
    // The search starts from the tax id typed so far. The record chosen fills the three codes, so
    // it also serves when called from the address code.
    p.valorDesde = texto(2);
    if (const auto r = EligeEnBusqueda(
            buscador, p, { QStringLiteral("DN_CdPais"), QStringLiteral("DN_Nif"), QStringLiteral("CdDir") }))
        for (int j = 0; j < 3; ++j)
            txtCodRgtro(j + 1)->setText(r->value(j).toString());
    ponFoco(txtCodRgtro(2));
}

PeticionBusca frmDatNifAdo::peticionCodigo(int) const
{
    // The box number is not needed: buscaEnCodigo sends only the country to the base class and
    // searches the other two itself.
    return PeticionPaises();
}

void frmDatNifAdo::ponCodigoElegido(int, qint64 recno)
{
    if (const auto cd = CdPaisPorRecno(recno))
        txtCodRgtro(1)->setText(*cd);
}

} // namespace velmor
