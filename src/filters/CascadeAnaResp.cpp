/*
 * Turns the op-amp component values of each stage back into the s-domain section that stage
 * realises, so the realised response can be compared with the designed analog table.
 * ChooseStageTopology picks each stage's circuit from the shape, kind, order and stage index. Only
 * the coefficients that circuit defines are written; the others keep the values of a freshly
 * constructed BiquadTable.
 */
#include "filters/CascadeRealization.h"

#include "document/DocumentUi.h"
#include "document/settings/FilterLimits.h"
#include "filters/CascadeMessages.h"
#include "filters/StageTopology.h"

int CascadeAnaResp(IDocumentUi& ui, int kind, int shape, int order, const CrTable& cr,
                   BiquadTable& anacr) {
    // An odd order cannot form band-pass stages, so it is rejected with a message.
    if (shape == shape::BandPass && order % 2 == 1) {
        ui.ShowMessage(cmsg::kAnaRespError);
        return 0;
    }
    // Order 5 gives 3 sections. The result is built in a local table and copied into anacr only
    // after every section is done, so an early return leaves anacr unchanged.
    const int sections = (order + 1) / 2;
    if (sections < 1 || sections > filt::kMaxSections) return 0;
    BiquadTable out;
    for (int k = 0; k < sections; ++k) {
        const double c0 = cr.C0[k], c1 = cr.C1[k];
        const double r0 = cr.R0[k], r1 = cr.R1[k], r2 = cr.R2[k], r3 = cr.R3[k], r4 = cr.R4[k];
        switch (ChooseStageTopology(shape, kind, order, k)) {
        case StageTopology::SallenKeyLowPass:
            out.a2[k] = 1.0;
            // a0 is the squared natural frequency 1 / (R0 R1 C0 C1); setting b0 = a0 gives unit
            // gain at DC.
            out.a0[k] = 1.0 / (r0 * r1 * c0 * c1);
            out.a1[k] = (r0 + r1) / (r0 * r1 * c0);
            out.b0[k] = out.a0[k];
            break;
        case StageTopology::SallenKeyHighPass:
            out.a2[k] = 1.0;
            out.a0[k] = 1.0 / (r0 * r1 * c0 * c1);
            out.a1[k] = (c0 + c1) / (r1 * c0 * c1);
            out.b2[k] = 1.0;
            break;
        case StageTopology::FirstOrderLowPass:
            out.a1[k] = 1.0;
            out.a0[k] = 1.0 / (r0 * c0);
            out.b0[k] = out.a0[k];
            break;
        case StageTopology::FirstOrderHighPass:
            out.a1[k] = 1.0;
            out.a0[k] = 1.0 / (r0 * c0);
            out.b1[k] = 1.0;
            break;
        case StageTopology::StateVariableBandPass:
            out.a2[k] = 1.0;
            out.a0[k] = 1.0 / (r2 * r3 * c0 * c0);
            out.a1[k] = 1.0 / (r1 * c0);
            out.b1[k] = 1.0 / (r0 * c0);
            break;
        case StageTopology::StateVariableNotch: {
            // Parallel value of R5, R6 and R7. b1 stays 0, so the numerator b2 s^2 + b0 has its
            // zeros on the j omega axis.
            const double parallel = 1.0 / (1.0 / cr.R5[k] + 1.0 / cr.R6[k] + 1.0 / cr.R7[k]);
            out.a2[k] = 1.0;
            out.a0[k] = 1.0 / (r2 * r3 * c0 * c0);
            out.a1[k] = 1.0 / (r1 * c0);
            out.b2[k] = r4 / r0;
            out.b1[k] = 0.0;
            out.b0[k] = (r4 / (r0 * r2 * c0 * c0)) * (1.0 / parallel + 1.0 / r3);
            break;
        }
        }
    }
    anacr = out;
    return 1;
}
