// frmCuentaAdo: the check of the record (tax data, bank account, analysis keys,
// amortisation), the save and the deletion.
#include "ledger/frmCuentaAdo.h"

#include "accounting/ConstantesDalVex.h"
#include "core/FunCCC.h"
#include "core/FunNifCif.h"
#include "core/Mensajes.h"
#include "ledger/FunFicherosConta.h"
#include "ledger/frmCuentaAdoComun.h"
#include "masters/FunFicherosGenerales.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace velmor
{

// --- Record check ---

bool frmCuentaAdo::Ctrl_Clvs_Agru()
{
    std::array<QString, 20> claves;
    for (int i = 0; i < 20; ++i)
        claves[i] = txtClv[i]->text();
    // The keys are looked up under the ledger title of the account. An empty answer means there is
    // no objection; otherwise it holds the position at fault, and 3 is shown as "03". The caller
    // opens the keys tab.
    const auto n = ClaveInexistente(texto(1).left(Constantes().LongTit4), claves);
    if (!n)
        return true;
    const QString m = QStringLiteral("La Clave « ") + claves[*n].trimmed() + QStringLiteral(" » indicada en la Posición « ")
        + dosCifras(*n) + QStringLiteral(" », es INEXISTENTE");
    MuestraMensaje(m, vbInformation, m);
    return false;
}

bool frmCuentaAdo::fiscalCorrecto()
{
    const QString datos = QStringLiteral("DATOS INCORRECTOS");
    // The tab goes first because opening it puts the focus on the country; the box at fault must
    // take it afterwards. The result is always false, so it can close a question with ||.
    auto refusa = [&](int foco) {
        ponPestana(1);
        ponFoco(txtNif[foco]);
        return false;
    };
    // A name in the tax data that does not agree with the account's name is accepted if the user
    // says so. A null name is compared as an empty one.
    auto nombres = [&](const QVariant& nombre) {
        const QString d = nombre.isNull() ? QString() : nombre.toString();
        if (NombresConcuerdan(d, txtTxCt->text()))
            return true;
        const QString m = QStringLiteral("¿De acuerdo con NOMBRES DIFERENTES?");
        return preguntaSiNo(m, m, 5, 6) || refusa(2);
    };
    const QString pais = txtNif[1]->text();
    const QString nif = txtNif[2]->text();
    // Missing data are a question and not an error: the user may save without country and tax id.
    // If they decline, the focus goes to the country.
    if (pais.isEmpty() && nif.isEmpty())
        return preguntaSiNo(QStringLiteral("No se ha indicado Nif ni Pais") + SaltosDeLinea(1) + QStringLiteral("          ¿CORRECTO?"),
                   datos, 4, 4)
            || refusa(1);
    if (pais.isEmpty()) {
        if (!preguntaSiNo(QStringLiteral("No se ha indicado PAIS") + SaltosDeLinea(1) + QStringLiteral("      ¿CORRECTO?"), datos, 4, 4))
            return refusa(1);
        // The tax id alone is looked up, and its first record supplies the country and the address
        // code used to read the name.
        const auto primero = PrimerDatNif(nif);
        if (!primero) {
            MuestraCaja(CajaDatoCuentaInexistente(QStringLiteral("El Nif indicado, no existe")));
            return refusa(2);
        }
        // The check fills in the country itself. It reaches the saved record because
        // cmdGraba_Cuenta reads the screen only after the check.
        txtNif[1]->setText(primero->first);
        const auto v = LeeFicha(FichaDatNif(), { primero->first, nif, primero->second });
        return nombres(v ? v->value(1) : QVariant());
    }
    if (!HayPais(pais)) {
        MuestraCaja(CajaDatoCuentaInexistente(QStringLiteral("El PAIS indicado, no existe")));
        return refusa(1);
    }
    if (nif.isEmpty())
        return preguntaSiNo(QStringLiteral("No se ha indicado Nif") + SaltosDeLinea(1) + QStringLiteral("      ¿CORRECTO?"), datos, 4, 4)
            || refusa(2);
    // Here the three codes must match one record as typed; the address code counts as much as the
    // tax id.
    const auto v = LeeFicha(FichaDatNif(), { pais, nif, txtNif[3]->text() });
    if (!v) {
        MuestraCaja(CajaDatoCuentaInexistente(QStringLiteral("El Nif indicado, no existe")));
        return refusa(2);
    }
    return nombres(v->value(1));
}

bool frmCuentaAdo::cuentaAmortizacion(QLineEdit* c, bool fondo)
{
    // An account that already exists needs nothing more. The rest of the method explains what is
    // missing and, where possible, adds it.
    if (NombreCuentaConta(c->text()))
        return true;
    MuestraCaja(CajaAmortizacionInexistente(fondo));
    const QString palabra = fondo ? QStringLiteral("Fondo") : QStringLiteral("Gasto");
    const QString codigo = c->text();
    const int lt4 = Constantes().LongTit4;
    bool creada = false;
    // Three cases in this order: a code no longer than its title is incomplete, a longer one may
    // lack its title, and only when the title exists is the user offered the new account.
    if (codigo.size() <= lt4) {
        const QString a = QStringLiteral("Completar Código Cuenta del ") + palabra + QStringLiteral(" de Amortización");
        caja(a, a, vbExclamation, 6, 5);
    } else if (!LeeTituloCuenta(codigo.left(lt4))) {
        const QString a = QStringLiteral("Titulo '") + codigo.left(lt4) + QStringLiteral("' de la Cuenta del ") + palabra
            + QStringLiteral(" INEXISTENTE");
        caja(a, a, vbExclamation, 6, 5);
    } else {
        const QString l = QStringLiteral("Cuenta ") + palabra + QStringLiteral(" '") + codigo + QStringLiteral("' Inexistente");
        if (preguntaSiNo(l + SaltosDeLinea(2) + QStringLiteral("¿Desea darla de Alta?"), l, 6, 5)) {
            // The new account is given the name of the account being edited. This happens during
            // the check, before that account's own save.
            creada = AltaCuentaAmortizacion(codigo, txtTxCt->text());
            if (!creada)
                MuestraErrorProducido();
        }
    }
    if (!creada) {
        ponFoco(c);
        return false;
    }
    // The label still shows the state before the account was added, so it is refreshed with the
    // same hint for an empty box that cambioValor uses.
    refrescaCuenta(c, fondo ? lblFondoAmor : lblGastoAmor,
        fondo ? QStringLiteral("Indicar Cuenta Fondo Amortización") : QStringLiteral("Indicar Cuenta Gasto Amortización"));
    return true;
}

bool frmCuentaAdo::amortizacionCorrecta()
{
    // Opening tab 5 puts the focus on the fund account, so the box at fault has to take it
    // afterwards.
    auto refusa = [&](QWidget* w) {
        ponPestana(5);
        ponFoco(w);
        return false;
    };
    auto aviso = [&](const QString& m, QWidget* w) {
        caja(m, m, vbExclamation, 4, 4);
        return refusa(w);
    };
    if (cmbTipoDeAmort->currentIndex() < 0)
        return aviso(QStringLiteral("Indicar Tipo de Amortización"), cmbTipoDeAmort);
    const QString tpc = txtTpc1DeAmort->text();
    // A blank percentage is refused even when nothing is amortised: zero has to be typed, so that
    // it is not taken for a forgotten value.
    if (tpc.trimmed().isEmpty())
        return aviso(QStringLiteral("Indicar % de Amortización, AUNQUE SEA CERO"), txtTpc1DeAmort);
    const auto v = PorcentajeAmortizacion(tpc);
    if (!v)
        return aviso(QStringLiteral("El % de Amortización, NO ES NUMERICO"), txtTpc1DeAmort);
    const float porcentaje = float(*v);
    if (porcentaje < 0)
        return aviso(QStringLiteral("El % de Amortización no debe ser Negativo"), txtTpc1DeAmort);
    // Entries that begin with ES admit no percentage other than 0.
    if (cmbTipoDeAmort->currentText().left(2) == QLatin1String("ES") && porcentaje != 0)
        return aviso(QStringLiteral("En Amortización Especial, el % de Amortización debe ser 0"), txtTpc1DeAmort);
    const QString prefijo = PrefijoGastoAmortizacion();
    auto prefijoMal = [&] {
        const QString m = QStringLiteral("Gasto Amortización no empieza por ") + prefijo;
        caja(m, m, vbExclamation, 4, 4);
        return refusa(txtGastoAmor);
    };
    // With 0 % both accounts and the section may stay empty, but whatever is filled in must still
    // be valid.
    if (porcentaje == 0) {
        if (!txtFondoAmor->text().isEmpty() && !cuentaAmortizacion(txtFondoAmor, true))
            return refusa(txtFondoAmor);
        if (!txtGastoAmor->text().isEmpty()) {
            // The prefix is tested before cuentaAmortizacion, which could otherwise offer to add
            // an account that would then be refused.
            if (!txtGastoAmor->text().startsWith(prefijo))
                return prefijoMal();
            if (!cuentaAmortizacion(txtGastoAmor, false))
                return refusa(txtGastoAmor);
        }
        if (txtCdSeAmor->isEnabled() && !txtCdSeAmor->text().isEmpty()) {
            // The result is read from the label, so these texts must match letter for letter those
            // that refrescaSeccion writes.
            refrescaSeccion();
            if (lblTxCdSeAmor->text() == QLatin1String("Sección Inexistente"))
                return aviso(QStringLiteral("Sección Inexistente"), txtCdSeAmor);
        }
        return true;
    }
    // From here the percentage is above 0, so both accounts are required; an empty code fails as
    // an incomplete one.
    if (!cuentaAmortizacion(txtFondoAmor, true))
        return refusa(txtFondoAmor);
    // A fund serves a single account. If another one already has it, the message names that
    // account and the focus returns to the fund.
    if (const auto otra = FondoYaAsignado(txtFondoAmor->text(), texto(1))) {
        const QString m = QStringLiteral("Fondo YA asignado, mínimo a Cuenta ") + *otra;
        caja(m, m, vbInformation, 6, 5);
        return refusa(txtFondoAmor);
    }
    if (!cuentaAmortizacion(txtGastoAmor, false))
        return refusa(txtGastoAmor);
    if (!txtGastoAmor->text().startsWith(prefijo))
        return prefijoMal();
    if (txtCdSeAmor->isEnabled()) {
        refrescaSeccion();
        const QString l = lblTxCdSeAmor->text();
        // Unlike the 0 % case, an empty section is refused here as well, provided the box is
        // enabled.
        if (l == QLatin1String("Indicar Sección Gasto Amortización") || l == QLatin1String("Sección Inexistente"))
            return aviso(l, txtCdSeAmor);
    }
    return true;
}

bool frmCuentaAdo::ControlaDatosCuenta()
{
    // The checks stop at the first one that fails, and each leaves its tab and box ready for
    // correction. Opening tab 0 already puts the focus on the name.
    if (txtTxCt->text().isEmpty()) {
        caja(QStringLiteral("Indicar Titulo de la Cuenta"), QStringLiteral("No se ha Digitado el Titulo de la Cuenta"), vbExclamation, 4, 3);
        ponPestana(0);
        return false;
    }
    const QString prohibidos = txtSiNoMovtosProh->text();
    if (prohibidos != QLatin1String("S") && prohibidos != QLatin1String("N")) {
        const QString m = QStringLiteral("Indicar 'S'i o 'N'o esta cuenta tiene prohibido recibir movimientos");
        caja(m, m, vbInformation, 6, 5);
        ponPestana(0);
        ponFoco(txtSiNoMovtosProh);
        return false;
    }
    if (txtNif[2]->isEnabled() && !fiscalCorrecto())
        return false;
    // A contra account that does not exist is only questioned, and an empty one passes without a
    // question.
    if (!txtCtaSgte->text().isEmpty() && !NombreCuentaConta(txtCtaSgte->text())
        && !preguntaSiNo(QStringLiteral("La SubCuenta indicada como ContraPartida") + SaltosDeLinea(1)
                + QStringLiteral("más Utilizada, no existe, ¿ES CORRECTO?"),
            QStringLiteral("DATOS INCORRECTOS"), 4, 4)) {
        ponPestana(0);
        ponFoco(txtCtaSgte);
        return false;
    }
    if (txtBanco->isEnabled()
        && (txtBanco->text().isEmpty() || txtDirAge->text().isEmpty() || txtPobBco->text().isEmpty())) {
        const QString m = QStringLiteral("Falta Banco, Dirección o Población del Banco");
        if (!preguntaSiNo(m + SaltosDeLinea(2) + QStringLiteral("            ¿CORRECTO?"), m, 4, 3, vbInformation)) {
            // If the bank tab is already open the focus is enough; from another tab, ponPestana
            // rebuilds the account boxes and ends on the same one.
            if (sstDatos->currentIndex() == 2)
                ponFoco(txtBanco);
            else
                ponPestana(2);
            return false;
        }
    }
    if (espana()) {
        if (txtBanco->isEnabled()) {
            // The joined parts are checked and not the boxes, which are filled only when their tab
            // opens. Twenty zeros pass without ControlaCCC.
            const QString ccc = PartesCCC(CCCCompleto, true).join(QString());
            if (ccc != QString(20, QLatin1Char('0')) && !ControlaCCC(ccc, true)) {
                ponPestana(2);
                ponFoco(txtCCC[0]);
                return false;
            }
        }
        // The tax id is checked here even when its box is disabled, in which case the tab opens
        // but the box is not given the focus.
        if (!txtNif[2]->text().isEmpty() && !ControlaNifCif(QStringLiteral("ES"), txtNif[2]->text(), HayPais)) {
            ponPestana(1);
            if (txtNif[2]->isEnabled())
                ponFoco(txtNif[2]);
            return false;
        }
    }
    if (hayClaveHabilitada() && !Ctrl_Clvs_Agru()) {
        ponPestana(3);
        return false;
    }
    if (sstDatos->isTabEnabled(5) && !amortizacionCorrecta())
        return false;
    return true;
}

// --- Save and delete ---

void frmCuentaAdo::cmdGraba_Cuenta()
{
    if (!ControlaDatosCuenta())
        return;
    // The screen is read after the check, which may have filled in the country.
    PantallaCuenta p = pantalla();
    campoCambiado.clear();
    // Modify on an account deleted before its edit began: not added again.
    ResultadoCuenta r = ResultadoCuenta::Desaparecida;
    // A loaded account is saved against the copy read when its edit began, and a new one is saved
    // with a null pointer in its place.
    if (m_cargada || edicionNueva()) {
        const bool hecha = grabaBajoSemaforo([this, &p, &r] {
            r = GrabaCuentaConta(p, m_cargada ? &*m_cargada : nullptr, &campoCambiado);
            // Refusals such as a changed record or a missing title are kept apart from a failure,
            // because the switch below explains them one by one with the value left in r.
            return r == ResultadoCuenta::Grabada ? PasoGraba::Grabado
                : r == ResultadoCuenta::Fallo    ? PasoGraba::Fallo
                                                 : PasoGraba::Rehusado;
        });
        if (!hecha)
            return;
    }
    switch (r) {
    case ResultadoCuenta::Grabada:
        // The code is taken from p after the save, since the save may have given the account its
        // automatic code.
        rellena(txtCodRgtro(1), p.cdCt);
        break;
    case ResultadoCuenta::Cambiada:
        caja(textoCambiado(campoCambiado), QStringLiteral("Registro Cambiado por otro Puesto"), vbExclamation, 4, 3);
        // The account as it stands now.
        cambioCodigo(numCodigos());
        break;
    case ResultadoCuenta::Desaparecida:
        caja(textoAnuladoPorOtro(), QStringLiteral("Registro Anulado por otro Puesto"), vbExclamation, 4, 3);
        cambioCodigo(numCodigos());
        break;
    case ResultadoCuenta::YaExiste:
        avisaAltaPorOtro();
        // The other workstation's account.
        cambioCodigo(numCodigos());
        break;
    case ResultadoCuenta::SinTitulo:
        caja(QStringLiteral("Titulo de Mayor Inexistente"), QStringLiteral("Titulo de Mayor DESAPARECIDO"), vbExclamation, 4, 3);
        break;
    case ResultadoCuenta::Capacidad:
        AvisaCapacidadSuperada();
        break;
    // A failure returns before vuelveACodigo, so the user stays in the edit with the data typed;
    // every other result goes back to the code.
    case ResultadoCuenta::Fallo:
        return;
    }
    vuelveACodigo();
}

void frmCuentaAdo::cmdAnula_Cuenta()
{
    const QString codigo = texto(1);
    // What prevents the deletion is looked for first, so the user is not asked to confirm
    // something that cannot be done.
    if (const TrabaAnula t = TrabaAnulaCuenta(codigo); t != TrabaAnula::Ninguna) {
        AvisaTrabaAnula(t);
        return;
    }
    if (confirmaAnula()) {
        TrabaAnula hallada = TrabaAnula::Ninguna;
        // The deletion reports in hallada an obstacle it meets itself, as when one appears while
        // the question is open.
        switch (AnulaCuentaConta(codigo, &hallada)) {
        case ResultadoAnula::Anulado:
            break;
        case ResultadoAnula::Desaparecido:
            avisaDesaparecido();
            break;
        case ResultadoAnula::Fallo:
            // A definite obstacle gets its own message; without one, or when looking for it
            // failed, the general error is shown. Both leave the account on screen.
            if (hallada != TrabaAnula::Ninguna && hallada != TrabaAnula::Fallo)
                AvisaTrabaAnula(hallada);
            else
                MuestraErrorProducido();
            return;
        }
    }
    // Reached after a deletion, when the account had already vanished, and also when the user
    // declines: the code is cleared in all three. The frame is enabled first because a box inside
    // a disabled one cannot take the focus.
    frameCodigo->setEnabled(true);
    rellena(txtCodRgtro(1), QString());
    ponFoco(txtCodRgtro(1));
}

} // namespace velmor
